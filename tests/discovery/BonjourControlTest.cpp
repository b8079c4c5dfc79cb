/*
 * Tests Bonjour discovery. It covers how a resolved service's name and TXT record become a printer
 * with a percent-encoded dnssd URI, and how TXT strings are parsed. It also covers the control's
 * list of browsed services with its added and removed signals, the registry of controls, a
 * service's parent controls, and error reporting. record() builds a printer-type record in the
 * local domain, so most tests need no daemon. daemonMissing() decides whether the no-daemon error
 * test or the integration test runs. The integration test publishes a real service on the loopback
 * interface and follows it through browsing, resolving and the global printer list, which tests
 * reset before counting.
 */
#include "discovery/AvahiQtPoll.h"
#include "discovery/BonjourControl.h"
#include "discovery/DeviceRows.h"
#include "discovery/ResolvedService.h"

#include <QComboBox>
#include <QFile>
#include <QSignalSpy>

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>

#include <net/if.h>

#include "Printers.h"

#include <gtest/gtest.h>

using Discovery::PrinterFromService;

namespace {

TEST(BonjourResolver, AResolvedServiceBecomesADeviceWithAnEncodedUri)
{
    // Each row gives a service name and TXT record with the expected URI, serial and location. The
    // serial comes from rp and the location from note. Blanks and characters such as quotes, $,
    // parentheses, #, ? and & are percent-encoded in both the name and the rp path. Control
    // characters are dropped before encoding, and also from the serial and location.
    const struct {
        const char *what;
        QString name;
        QMap<QString, QString> txt;
        const char *uri, *serial, *location;
    } cases[] = {
        {"blanks", "Label Printer 1", {{"rp", "printers/q 1"}, {"note", "Front Desk"}},
         "dnssd://Label%20Printer%201._riousbprint._tcp.local./printers/q%201", "printers/q 1", "Front Desk"},
        {"empty rp", "Acme", {{"rp", ""}}, "dnssd://Acme._riousbprint._tcp.local./", "", ""},
        {"no TXT keys", "Acme", {}, "dnssd://Acme._riousbprint._tcp.local./", "", ""},
        {"shell and URI characters", "A'$(id)#?&", {{"rp", "q\"`x`?y#z"}},
         "dnssd://A%27%24%28id%29%23%3F%26._riousbprint._tcp.local./q%22%60x%60%3Fy%23z", "q\"`x`?y#z", ""},
        {"control characters", "Acme\r\nLX", {{"rp", "q\n1"}, {"note", "Front\rDesk"}},
         "dnssd://AcmeLX._riousbprint._tcp.local./q1", "q1", "FrontDesk"},
    };
    for (const auto &c : cases) {
        const auto p = PrinterFromService(c.name, c.txt);
        EXPECT_EQ(p->BonjourBackend, QString(c.uri)) << c.what;
        EXPECT_EQ(p->Serial, QString(c.serial)) << c.what;
        EXPECT_EQ(p->Location, QString(c.location)) << c.what;
        EXPECT_TRUE(p->AppleBackend.isEmpty() && p->TolvaneBackend.isEmpty() && p->BrevanBackend.isEmpty())
            << c.what;
    }
    // A 300-character name is cut to 127 characters.
    EXPECT_EQ(PrinterFromService(QString(300, u'n'), {})->Name.size(), 127);
}

TEST(BonjourResolver, TxtStringsBecomeADictionary)
{
    // Each string splits at its first "=", and the key is folded to lowercase. A string with no
    // "=" gives a key with an empty value, and an empty key is dropped. A later key that differs
    // only in case, "RP", does not replace the first, which leaves four keys: rp, note, flag and
    // ty.
    const auto txt = BonjourModule::TxtRecordFromStrings(
        {"rp=printers/q", "Note=Front=Desk", "flag", "RP=second", "=novalue", "ty=Acme \xc3\xa9"});
    EXPECT_EQ(txt.value("rp"), "printers/q");
    EXPECT_EQ(txt.value("note"), "Front=Desk");
    EXPECT_TRUE(txt.contains("flag"));
    EXPECT_EQ(txt.value("flag"), "");
    EXPECT_EQ(txt.value("ty"), QString::fromUtf8("Acme \xc3\xa9"));
    EXPECT_EQ(txt.size(), 4);
}

// Every record has the printer service type and the local domain; only the name and TXT differ per
// test.
std::shared_ptr<BonjourRecord> record(const QString &name, const QMap<QString, QString> &txt = {})
{
    auto r = std::make_shared<BonjourRecord>();
    r->name = name;
    r->type = "_riousbprint._tcp";
    r->domain = "local";
    r->txt = txt;
    return r;
}

TEST(BonjourResolver, ResolvingTwiceKeepsOneEntryAndRowsAreBonjourRows)
{
    // The printer dictionary is global, so it is cleared first so the count starts at zero.
    UtilityMod::AvailablePrinters.reset();
    QComboBox printerPop;
    const auto service = BonjourService::CreateFromPlatform(record("Label Printer 1", {{"rp", "q1"}}));
    // Resolving the same service twice must still give one printer and one combo row. The row's
    // tag carries the printer whose URI is built from the name and rp.
    Discovery::BonjourControl1_ServiceResolved(*service, &printerPop);
    Discovery::BonjourControl1_ServiceResolved(*service, &printerPop);
    ASSERT_TRUE(UtilityMod::AvailablePrinters);
    EXPECT_EQ(UtilityMod::AvailablePrinters->Count(), 1);
    ASSERT_EQ(printerPop.count(), 1);
    EXPECT_EQ(printerPop.itemText(0), "Label Printer 1 - Using Bonjour");
    EXPECT_EQ(Discovery::RowTag(&printerPop, 0)->BonjourBackend,
              "dnssd://Label%20Printer%201._riousbprint._tcp.local./q1");
}

TEST(BonjourControlTest, BrowsedServicesEnterAndLeaveTheList)
{
    BonjourControl control;
    QSignalSpy added(&control, &BonjourControl::ServiceAdded);
    QSignalSpy removed(&control, &BonjourControl::ServiceRemoved);

    // The bool becomes the ServiceAdded signal's second argument, and services are appended to BSS
    // in arrival order.
    control.Handle_ServiceAdded(record("One"), true);
    control.Handle_ServiceAdded(record("Two"), false);
    ASSERT_EQ(control.BSS.size(), 2);
    ASSERT_EQ(added.count(), 2);
    EXPECT_EQ(added.at(0).at(1).toBool(), true);
    // The service added by this control lists it as its only parent.
    EXPECT_TRUE(control.DoesUseObject(control.BSS[0].get()));
    EXPECT_EQ(control.BSS[0]->FindParents(), QList<BonjourControl *>{&control});

    // A removal matches ignoring letter case; the event still sees the service.
    BonjourService *one = control.BSS[0].get();
    QObject::connect(&control, &BonjourControl::ServiceRemoved, &control,
                     [&](BonjourService *s, bool) { EXPECT_EQ(s->Name(), "One"); });
    auto gone = *record("ONE");
    gone.type = "_RIOUSBPRINT._tcp";
    // The name and type differ from the stored ones only in letter case, and still match.
    control.Handle_ServiceRemoved(gone, false);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<BonjourService *>(), one);
    EXPECT_EQ(control.BSS.size(), 1);

    // An unknown name removes nothing and emits no signal.
    control.Handle_ServiceRemoved(*record("Unknown"), false);
    EXPECT_EQ(removed.count(), 1);

    // A service with a name that is in BSS, but made outside the control, is still not one of its
    // objects: DoesUseObject matches by identity, not by name.
    const auto stranger = BonjourService::CreateFromPlatform(record("Two"));
    EXPECT_FALSE(control.DoesUseObject(stranger.get()));
    EXPECT_FALSE(control.DoesUseObject(nullptr));
}

TEST(BonjourControlTest, EachControlIsRegisteredOnceAndDeadOnesAreDropped)
{
    auto first = std::make_unique<BonjourControl>();
    BonjourControl second;
    BonjourModule::RegisterControl(&second);
    EXPECT_EQ(BonjourModule::BonjourControls().count(QPointer<BonjourControl>(&second)), 1);
    // Destroying first leaves a dead control behind. After the next RegisterControl call, no entry
    // in the list may be a null QPointer.
    first.reset();
    BonjourModule::RegisterControl(&second);
    for (const auto &c : BonjourModule::BonjourControls())
        EXPECT_TRUE(c);
}

TEST(BonjourControlTest, ParentsComeBackLastFirstWithoutTheDead)
{
    BonjourService service;
    BonjourControl a, c;
    auto b = std::make_unique<BonjourControl>();
    // Parents are added in the order a, b, null, c. The null is ignored, the destroyed b drops
    // out, and FindParents returns the newest first.
    service.AddParent(&a);
    service.AddParent(b.get());
    service.AddParent(nullptr);
    service.AddParent(&c);
    b.reset();
    EXPECT_EQ(service.FindParents(), QList<BonjourControl *>({&c, &a}));
}

TEST(BonjourControlTest, BadParametersAndMissingServicesAreErrors)
{
    try {
        // An empty name with an invalid type throws error number -50 with a fixed message.
        BonjourService bad("", "not a type", "local");
        FAIL() << "no error for an invalid service";
    } catch (const BonjourException &e) {
        EXPECT_EQ(e.ErrorNumber, -50);
        EXPECT_STREQ(e.what(), "Impossible to create an instance of BonjourService. Parameter error.");
    }
    // A default-constructed service cannot be resolved, yet its Name and Port still answer with
    // empty and zero.
    BonjourService empty;
    EXPECT_THROW(empty.Resolve(1), BonjourException);
    EXPECT_EQ(empty.Name(), "");
    EXPECT_EQ(empty.Port(), 0);

    BonjourControl control;
    // Invalid parameters add nothing to NetServices, and the call does not throw.
    control.ResolveBonjourService("", "bad", "local", 1);
    EXPECT_TRUE(control.NetServices.isEmpty());
}

// Whether avahi-daemon answers here; the reason when it does not. The test set-up
// (tests/support/avahi) starts D-Bus and avahi-daemon where it can and says why not.
std::optional<std::string> daemonMissing()
{
    // If a client can be made, nothing is missing. Otherwise the reason combines avahi_strerror
    // with the note in the "unavailable" file under TOLVANE_TEST_AVAHI. When that file is absent,
    // the reason says the set-up saw the daemon running or started it.
    int error = 0;
    if (AvahiQtPoll::client(&error))
        return std::nullopt;
    std::string why = std::string("avahi-daemon cannot be reached (") + avahi_strerror(error) + ")";
    QFile reason(qEnvironmentVariable("TOLVANE_TEST_AVAHI") + QStringLiteral("/unavailable"));
    if (reason.open(QIODevice::ReadOnly))
        why += ": " + reason.readAll().trimmed().toStdString();
    else
        why += " although the test set-up found D-Bus and avahi-daemon running or started them";
    return why;
}

TEST(BonjourControlTest, WithoutTheDaemonBrowsingAndResolvingReportErrors)
{
    if (!daemonMissing())
        GTEST_SKIP() << "avahi-daemon is running; the integration test covers this machine";
    BonjourControl control;
    QSignalSpy browseError(&control, &BonjourControl::BrowsingError);
    // Without the daemon, browsing fails before the call returns: exactly one BrowsingError with a
    // non-zero code in the Avahi error domain.
    control.BrowseBonjourServicesOfType("_riousbprint._tcp", "local");
    ASSERT_EQ(browseError.count(), 1);
    EXPECT_NE(browseError.at(0).at(0).toInt(), 0);
    EXPECT_EQ(browseError.at(0).at(1).toInt(), kAvahiErrorDomain);

    control.Handle_ServiceAdded(record("One"), false);
    QSignalSpy resolveError(&control, &BonjourControl::ServiceResolutionError);
    // The resolve error arrives later through the event loop, so the spy waits for it.
    control.BSS[0]->Resolve(20);
    ASSERT_TRUE(resolveError.wait(2000));
    EXPECT_EQ(resolveError.at(0).at(0).value<BonjourService *>(), control.BSS[0].get());
}

// Publishes a service on the loopback interface through avahi-daemon and browses it.
TEST(BonjourControlIntegration, APublishedServiceIsBrowsedAndResolvedIntoADevice)
{
    if (const auto why = daemonMissing())
        GTEST_SKIP() << *why << "; the resolver's unit tests cover the device rule";

    AvahiClient *client = AvahiQtPoll::client();
    AvahiEntryGroup *group = avahi_entry_group_new(client, nullptr, nullptr);
    ASSERT_TRUE(group) << avahi_strerror(avahi_client_errno(client));
    // The service is published only on the loopback interface index over IPv4, with rp and note
    // TXT entries shaped like those in the unit tests.
    const int lo = int(if_nametoindex("lo"));
    const int added = avahi_entry_group_add_service(group, lo, AVAHI_PROTO_INET, AvahiPublishFlags(0),
                                                    "Tolvane Test Printer", "_riousbprint._tcp", nullptr, nullptr,
                                                    9100, "rp=printers/q 1", "note=Front Desk", nullptr);
    // If the daemon refuses to add or commit, the group is freed before skipping.
    if (added < 0 || avahi_entry_group_commit(group) < 0) {
        const std::string why = avahi_strerror(avahi_client_errno(client));
        avahi_entry_group_free(group);
        GTEST_SKIP() << "avahi-daemon does not publish on the loopback interface here: " << why;
    }

    UtilityMod::AvailablePrinters.reset();
    BonjourControl control;
    QComboBox printerPop;
    // Connects both signals to the discovery handlers, so the service goes from browse to resolve
    // to the printer list and combo.
    QObject::connect(&control, &BonjourControl::ServiceAdded, &control,
                     [](BonjourService *s, bool) { Discovery::BonjourControl1_ServiceAdded(*s); });
    QObject::connect(&control, &BonjourControl::ServiceResolved, &control,
                     [&](BonjourService *s) { Discovery::BonjourControl1_ServiceResolved(*s, &printerPop); });
    QSignalSpy resolved(&control, &BonjourControl::ServiceResolved);
    control.BrowseBonjourServicesOfType("_riousbprint._tcp", "local");
    // The loop ends on the first resolution, or when wait returns false after 10 s with nothing
    // new.
    while (resolved.count() == 0 && resolved.wait(10000)) {
    }
    avahi_entry_group_free(group);
    ASSERT_GE(resolved.count(), 1) << "the published service was not browsed and resolved within 10 s";
    // The printer is looked up by its encoded URI, which proves the blanks in the name and in rp
    // were encoded.
    const auto p = UtilityMod::AvailablePrinters->Value(
        "dnssd://Tolvane%20Test%20Printer._riousbprint._tcp.local./printers/q%201");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Location, "Front Desk");
    EXPECT_EQ(printerPop.itemText(0), "Tolvane Test Printer - Using Bonjour");
}

} // namespace
