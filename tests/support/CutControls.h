#pragma once

#include <QStringList>

class QWidget;

namespace TestSupport {

// The controls of `window` a user sees only in part: shown, partly inside the window and
// partly cut off by its edge or by the edge of what they lie on. A control wholly outside is
// parked there by its layout and not seen, a scroll area's content is meant to be cut, and
// panels, pages and backdrops are no controls: none of these counts. A control's frame line
// may meet the edge; what it frames must show whole. Also the texts shown cut (clipped or
// elided) without a tooltip that gives them whole: a closed popup's current text, a field's
// or plain label's text, a list, table or tree row's cell; and a label's text that a control
// or picture stacked above it covers. One line per control or text: its name, class, place in
// window coordinates and the part of it that shows, or the text.
QStringList cutControls(const QWidget *window);

} // namespace TestSupport
