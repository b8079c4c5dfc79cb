-- The model catalogue and the extraction presets, built into Resources/printersDB.
-- Every column of printers is read as text. Speeds are inches per second, gaps, bar
-- offsets and black marks millimetres, darkness in the printer language's steps.
-- Extraction positions and sizes are hundredths of a millimetre on an A4 page.

CREATE TABLE printers (
  make TEXT NOT NULL COLLATE NOCASE,
  model TEXT NOT NULL,
  notes TEXT DEFAULT '',
  selectnotes TEXT DEFAULT '',
  trylang TEXT DEFAULT '',
  defResolution TEXT,
  resolution TEXT,
  slowdown TEXT DEFAULT '',
  bufsize TEXT DEFAULT '',
  defLanguage TEXT,
  type TEXT,
  defSpeed TEXT, minSpeed TEXT, maxSpeed TEXT,
  defTemp TEXT, minTemp TEXT, maxTemp TEXT,
  defGap TEXT, minGap TEXT, maxGap TEXT,
  defBarOff TEXT, minBarOff TEXT, maxBarOff TEXT,
  cutter TEXT, peeler TEXT, rewinder TEXT,
  defReverse TEXT,
  defBlackMark TEXT, minBlackMark TEXT, maxBlackMark TEXT,
  rfid TEXT DEFAULT '',
  printerRot TEXT,
  prinSpec TEXT DEFAULT '',
  headwidth TEXT
);

CREATE TABLE extractions (
  forSite TEXT NOT NULL,
  special INTEGER DEFAULT 0,
  name TEXT NOT NULL,
  rotation INTEGER DEFAULT 0,
  scale INTEGER DEFAULT 100,
  labelWidth INTEGER,
  labelHeight INTEGER,
  top INTEGER,
  "left" INTEGER,
  image TEXT DEFAULT '',
  description TEXT DEFAULT ''
);

INSERT INTO printers (make, model, notes, selectnotes, trylang, defResolution, resolution, defLanguage, type,
  defSpeed, minSpeed, maxSpeed, defTemp, minTemp, maxTemp, defGap, minGap, maxGap,
  defBarOff, minBarOff, maxBarOff, cutter, peeler, rewinder, defReverse,
  defBlackMark, minBlackMark, maxBlackMark, printerRot, headwidth) VALUES
-- The three reference models: PPLA, PPLB and PPLZ (the generic models copy them).
('Argox', 'A-3140',     '', '', '', '300', '300', 'Datamax', 'TT',  '3', '1', '4',  '10', '0', '20', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4'),
('Argox', 'OS-2130D',   '', '', '', '203', '203', 'EPL',     'DT',  '3', '1', '3',  '8',  '0', '15', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4'),
('Argox', 'A-3140Z',    '', '', '', '300', '300', 'ZPL',     'TT',  '3', '1', '4',  '15', '0', '30', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4'),
-- Desktop models.
('Argox', 'OS-2140',    '', '', '', '203', '203', 'EPL',     'TT',  '3', '1', '4',  '8',  '0', '15', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4'),
('Argox', 'OS-214 plus',
   'Some OS-214 plus printers leave the factory set to PPLA. If the test label prints without text, the utility will try the other language.',
   '', 'epl/zpl', '203', '203', 'EPL', 'TT',  '3', '1', '4',  '8',  '0', '15', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4'),
('Argox', 'CP-2140',    '', '', '', '203', '203', 'Datamax', 'TT',  '3', '1', '4',  '10', '0', '20', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4'),
('Argox', 'CP-3140L',   '', '', '', '300', '300', 'Datamax', 'TT',  '2', '1', '3',  '10', '0', '20', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4'),
('Argox', 'D2-250',     '', 'The D2-250 prints labels up to 2 inches (54 mm) wide.', '',
   '203', '203', 'EPL', 'DT', '4', '2', '5', '8', '0', '15', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '2'),
('Argox', 'D4-250',     '', '', '', '203', '203', 'EPL',     'DT',  '4', '2', '5',  '8',  '0', '15', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4'),
('Argox', 'D4-350',     '', '', '', '300', '300', 'EPL',     'DT',  '3', '2', '4',  '8',  '0', '15', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4'),
('Argox', 'F1',         '', '', '', '203', '203', 'ZPL',     'TT',  '4', '2', '6',  '15', '0', '30', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4'),
-- Industrial models.
('Argox', 'X-2300',     '', '', '', '203', '203', 'Datamax', 'TT',  '4', '2', '6',  '10', '0', '20', '3', '0', '10', '0', '0', '10', '0', '0', '0', '1', '0', '0', '10', '0', '4'),
('Argox', 'X-3200',     '', '', '', '300', '300', 'Datamax', 'TT',  '3', '2', '4',  '10', '0', '20', '3', '0', '10', '0', '0', '10', '0', '0', '0', '1', '0', '0', '10', '0', '4'),
('Argox', 'iX4-250',    '', '', '', '203', '203', 'ZPL',     'TT',  '6', '2', '10', '15', '0', '30', '3', '0', '10', '0', '0', '10', '0', '0', '0', '1', '0', '0', '10', '0', '4'),
('Argox', 'iX4-350',    '', '', '', '300', '300', 'ZPL',     'TT',  '5', '2', '8',  '15', '0', '30', '3', '0', '10', '0', '0', '10', '0', '0', '0', '1', '0', '0', '10', '0', '4'),
('Argox', 'iX6-250',    '', 'The iX6-250 prints labels up to 6.6 inches (168 mm) wide.', '',
   '203', '203', 'ZPL', 'TT', '6', '2', '10', '15', '0', '30', '3', '0', '10', '0', '0', '10', '0', '0', '0', '1', '0', '0', '10', '0', '6'),
-- Rows of other makes, which an Argox build never offers.
('Zebra', 'LP2844',     '', '', '', '203', '203', 'EPL',     'DT',  '4', '1', '4',  '8',  '0', '15', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4'),
('Zebra', 'LP2844-Z',   '', '', '', '203', '203', 'ZPL',     'DT',  '4', '2', '4',  '15', '0', '30', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4'),
('TSC',   'TTP-245C',   '', '', '', '203', '203', 'TSPL',    'TT',  '4', '2', '5',  '8',  '0', '15', '3', '0', '10', '-1', '0', '0', '0', '0', '0', '1', '-1', '0', '0', '-1', '4');

INSERT INTO extractions (forSite, special, name, rotation, scale, labelWidth, labelHeight, top, "left", image, description) VALUES
('Parcel Direct',   0, '4 x 6 label, top left of the page',   0,  100, 10160, 15240, 1000, 1000, '', 'Label printed in the top left corner of an A4 page.'),
('Parcel Direct',   0, '4 x 6 label, lying on the top half',  90, 100, 15240, 10160, 1200, 2900, '', 'Label turned a quarter, across the top half of an A4 page.'),
('Nordpost Online', 0, 'Shipping label, top half',           0,  100, 10500, 14850, 0,    0,    '', 'The top left quarter of an A4 page.'),
('Nordpost Online', 0, 'Shipping label, bottom half',        0,  100, 10500, 14850, 14850, 0,   '', 'The bottom left quarter of an A4 page.'),
('Swift Courier',   0, '4 x 6 label, centred',                0,  100, 10160, 15240, 7270, 5420, '', 'Label in the middle of an A4 page.'),
('Swift Courier',   1, 'Return label, bottom half',           180, 100, 10160, 15240, 14400, 5420, '', 'Label upside down on the bottom half of the page.');
