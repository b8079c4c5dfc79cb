/*
 * Wraps Avahi's C client for DNS-SD browsing and resolving behind Qt signals. BonjourCallbacks
 * receives Avahi's browser and resolver callbacks and hands them to the Handle_ methods of
 * BonjourControl and BonjourService. These update a shared BonjourRecord and emit signals. For
 * each new service a browse reports, the control adds a BonjourService to BSS, registers itself as
 * a parent and re-emits the service's signals as its own Service* signals. A service resolves
 * through an Avahi resolver that stays open after its first answer, with a single-shot timer
 * ending a resolve that gets no answer. BonjourModule keeps the static list of controls and parses
 * TXT strings.
 */
#include "discovery/BonjourControl.h"

#include "discovery/AvahiQtPoll.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/domain.h>
#include <avahi-common/error.h>
#include <avahi-common/strlst.h>

namespace {

// An empty domain becomes null, which Avahi reads as its default domain, so callers can pass ""
// for it.
const char *cstr(const QByteArray &bytes)
{
    return bytes.isEmpty() ? nullptr : bytes.constData();
}

} // namespace

// Avahi's C callbacks, with access to the classes' handlers.
struct BonjourCallbacks {
    // userdata is the BonjourService that Resolve passed; any event other than FOUND is reported
    // with the client's last error code.
    static void resolved(AvahiServiceResolver *resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                         const char *, const char *, const char *, const char *hostName,
                         const AvahiAddress *address, uint16_t port, AvahiStringList *txt,
                         AvahiLookupResultFlags, void *userdata)
    {
        auto *service = static_cast<BonjourService *>(userdata);
        if (event != AVAHI_RESOLVER_FOUND) {
            service->Handle_DidNotResolve(avahi_client_errno(avahi_service_resolver_get_client(resolver)));
            return;
        }
        BonjourRecord record;
        record.hostName = QString::fromUtf8(hostName);
        record.port = port;
        if (address) {
            char text[AVAHI_ADDRESS_STR_MAX] = {};
            avahi_address_snprint(text, sizeof text, address);
            record.addresses << QString::fromLatin1(text);
        }
        // Prepending reverses the order of Avahi's list before parsing, and since
        // TxtRecordFromStrings keeps the first occurrence of a key, this order decides which
        // duplicate key wins.
        QList<QByteArray> strings;
        for (AvahiStringList *l = txt; l; l = avahi_string_list_get_next(l))
            strings.prepend(QByteArray(reinterpret_cast<const char *>(avahi_string_list_get_text(l)),
                                       qsizetype(avahi_string_list_get_size(l))));
        record.txt = BonjourModule::TxtRecordFromStrings(strings);
        service->Handle_DidResolve(record);
    }

    // userdata is the control that started the browse; each event gets a fresh record, and
    // moreComing is always false from this path.
    static void browsed(AvahiServiceBrowser *browser, AvahiIfIndex interfaceIndex, AvahiProtocol protocol,
                        AvahiBrowserEvent event, const char *name, const char *type, const char *domain,
                        AvahiLookupResultFlags, void *userdata)
    {
        auto *control = static_cast<BonjourControl *>(userdata);
        auto record = std::make_shared<BonjourRecord>();
        record->interfaceIndex = interfaceIndex;
        record->protocol = protocol;
        record->name = QString::fromUtf8(name);
        record->type = QString::fromUtf8(type);
        record->domain = QString::fromUtf8(domain);
        switch (event) {
        case AVAHI_BROWSER_NEW:
            control->Handle_ServiceAdded(record, false);
            break;
        case AVAHI_BROWSER_REMOVE:
            control->Handle_ServiceRemoved(*record, false);
            break;
        case AVAHI_BROWSER_FAILURE: {
            const int error = avahi_client_errno(avahi_service_browser_get_client(browser));
            // A failed browse ends; freed once its callback has returned.
            QPointer<BonjourControl> alive(control);
            // The QPointer drops the free if the control was destroyed first, and the NetBrowser
            // check skips it when a newer browse has already replaced this browser.
            QTimer::singleShot(0, control, [alive, browser] {
                if (alive && alive->NetBrowser == browser)
                    alive->freeBrowser();
            });
            control->Handle_SearchError(error, kAvahiErrorDomain);
            break;
        }
        // Other browser events, such as all-for-now and cache-exhausted, are ignored, so
        // BrowsingStopped is never raised from here.
        default:
            break;
        }
    }
};

// ---- BonjourService

BonjourService::BonjourService()
{
    m_timeout.setSingleShot(true);
    // A timer that fires after a first answer does nothing; otherwise the resolver is closed and
    // the time-out goes out as AVAHI_ERR_TIMEOUT.
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (m_resolved)
            return;
        freeResolver();
        Q_EMIT ResolutionError(AVAHI_ERR_TIMEOUT, kAvahiErrorDomain);
    });
}

BonjourService::BonjourService(const QString &name, const QString &type, const QString &domain)
    : BonjourService()
{
    // The byte arrays are kept as locals so the constData pointers stay valid during the checks;
    // an empty domain is allowed and means the default domain.
    const QByteArray n = name.toUtf8(), t = type.toUtf8(), d = domain.toUtf8();
    if (!avahi_is_valid_service_name(n.constData()) || !avahi_is_valid_service_type_generic(t.constData())
        || (!d.isEmpty() && !avahi_is_valid_domain_name(d.constData())))
        throw BonjourException(-50, "Impossible to create an instance of BonjourService. Parameter error.");
    auto record = std::make_shared<BonjourRecord>();
    record->name = name;
    record->type = type;
    record->domain = domain;
    setNsns(std::move(record));
}

BonjourService::~BonjourService()
{
    freeResolver();
}

std::shared_ptr<BonjourService> BonjourService::CreateFromPlatform(std::shared_ptr<BonjourRecord> record)
{
    if (!record)
        return nullptr;
    auto service = std::make_shared<BonjourService>();
    service->setNsns(std::move(record));
    return service;
}

// Any running resolver is closed first, so a late callback for the old record cannot write into
// the new one, and the resolved flag starts over.
void BonjourService::setNsns(std::shared_ptr<BonjourRecord> record)
{
    if (!record)
        throw BonjourException(0, "NilObjectException");
    freeResolver();
    m_resolved = false;
    m_nsns = std::move(record);
}

// These accessors return empty values, or port 0, for a service built with the default constructor
// and so holding no record.
QString BonjourService::Name() const { return m_nsns ? m_nsns->name : QString(); }
QString BonjourService::Type() const { return m_nsns ? m_nsns->type : QString(); }
QString BonjourService::Domain() const { return m_nsns ? m_nsns->domain : QString(); }
int BonjourService::Port() const { return m_nsns ? m_nsns->port : 0; }
QStringList BonjourService::Addresses() const { return m_nsns ? m_nsns->addresses : QStringList(); }
QMap<QString, QString> BonjourService::TXTRecord() const { return m_nsns ? m_nsns->txt : QMap<QString, QString>(); }

void BonjourService::freeResolver()
{
    // Stopping the timer here keeps a stale time-out from reporting an error for a resolver that
    // is already gone.
    m_timeout.stop();
    if (m_resolver) {
        avahi_service_resolver_free(m_resolver);
        m_resolver = nullptr;
    }
}

// Each call restarts from scratch, discarding any running resolve; AVAHI_PROTO_UNSPEC as the
// address protocol accepts either an IPv4 or an IPv6 answer.
void BonjourService::Resolve(double timeoutSeconds)
{
    if (!m_nsns)
        throw BonjourException(0, "NilObjectException");
    freeResolver();
    m_resolved = false;

    int error = AVAHI_OK;
    AvahiClient *client = AvahiQtPoll::client(&error);
    if (client) {
        const QByteArray name = m_nsns->name.toUtf8(), type = m_nsns->type.toUtf8(), domain = m_nsns->domain.toUtf8();
        m_resolver = avahi_service_resolver_new(client, m_nsns->interfaceIndex, m_nsns->protocol,
                                                name.constData(), type.constData(), cstr(domain),
                                                AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0),
                                                BonjourCallbacks::resolved, this);
        if (!m_resolver)
            error = avahi_client_errno(client);
    }
    // This error is delivered from the event loop, unlike the browse error in
    // BrowseBonjourServicesOfType, so a handler connected after this call still gets it.
    if (!m_resolver) {
        // Reported as the platform would: later, from the event loop.
        QTimer::singleShot(0, this, [this, error] { Q_EMIT ResolutionError(error, kAvahiErrorDomain); });
        return;
    }
    // Seconds become milliseconds, clamped to 0 to 24 hours: 2.5 gives 2500 ms, and -1 gives 0,
    // which times out on the next loop pass unless an answer already came.
    m_timeout.start(int(qBound(0.0, timeoutSeconds, 24 * 3600.0) * 1000));
}

// StoppedResolving is emitted even when no resolve was running.
void BonjourService::StopResolving()
{
    freeResolver();
    Q_EMIT StoppedResolving();
}

// The record is shared with BSS through nsns(), so these writes are seen by every holder. Host and
// port are replaced, addresses are merged without duplicates across answers (for example an IPv4
// answer and then an IPv6 answer), and the TXT record is replaced.
void BonjourService::Handle_DidResolve(const BonjourRecord &resolved)
{
    m_nsns->hostName = resolved.hostName;
    m_nsns->port = resolved.port;
    for (const QString &a : resolved.addresses) {
        if (!m_nsns->addresses.contains(a))
            m_nsns->addresses << a;
    }
    const bool txtChanged = m_nsns->txt != resolved.txt;
    m_nsns->txt = resolved.txt;
    if (!m_resolved) {
        // The resolver stays open: it reports later changes of the TXT record.
        m_resolved = true;
        m_timeout.stop();
        Q_EMIT Resolved();
    } else if (txtChanged) {
        Q_EMIT TXTDataChanged();
    }
}

// A failure closes the resolver, so TXT changes are no longer monitored after it.
void BonjourService::Handle_DidNotResolve(int errorCode)
{
    freeResolver();
    Q_EMIT ResolutionError(errorCode, kAvahiErrorDomain);
}

// The same control may be added more than once; a null control is ignored.
void BonjourService::AddParent(BonjourControl *control)
{
    if (control)
        ParentBonjourControls.append(control);
}

QList<BonjourControl *> BonjourService::FindParents()
{
    QList<BonjourControl *> parents;
    // The list is walked backwards so removeAt does not skip the element after a removed one;
    // destroyed controls are pruned while the live ones are collected.
    for (qsizetype i = ParentBonjourControls.size() - 1; i >= 0; --i) {
        if (ParentBonjourControls[i])
            parents.append(ParentBonjourControls[i].data());
        else
            ParentBonjourControls.removeAt(i);
    }
    return parents;
}

// ---- BonjourControl

BonjourControl::BonjourControl(QWidget *parent)
    : QWidget(parent)
{
    // Every control enters the module-wide list when it is constructed.
    BonjourModule::RegisterControl(this);
    setFocusPolicy(Qt::NoFocus);
    // Invisible and inert: it draws nothing and lets every mouse event through.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

BonjourControl::~BonjourControl()
{
    freeBrowser();
}

// Freeing the browser ends the browse without raising BrowsingStopped.
void BonjourControl::freeBrowser()
{
    if (NetBrowser) {
        avahi_service_browser_free(NetBrowser);
        NetBrowser = nullptr;
    }
}

// The browse covers all interfaces and both IP protocols. A failure to start is reported
// synchronously, before this returns.
void BonjourControl::BrowseBonjourServicesOfType(const QString &type, const QString &domain)
{
    freeBrowser();
    int error = AVAHI_OK;
    AvahiClient *client = AvahiQtPoll::client(&error);
    if (client) {
        const QByteArray t = type.toUtf8(), d = domain.toUtf8();
        NetBrowser = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, t.constData(),
                                               cstr(d), AvahiLookupFlags(0), BonjourCallbacks::browsed, this);
        if (!NetBrowser)
            error = avahi_client_errno(client);
    }
    if (!NetBrowser)
        Handle_SearchError(error, kAvahiErrorDomain);
}

// Matching is by the identity of the record object, not by name: two services with equal names but
// separate records do not match, and a service without a record never matches.
bool BonjourControl::DoesUseObject(const BonjourService *service) const
{
    if (!service || !service->Handle())
        return false;
    for (const auto &s : BSS) {
        if (s->Handle() == service->Handle())
            return true;
    }
    return false;
}

// All five fields must match exactly, including case, and the first match is returned, optionally
// taken out of BSS.
std::shared_ptr<BonjourService> BonjourControl::FindService(const BonjourRecord &record, bool remove)
{
    for (qsizetype i = 0; i < BSS.size(); ++i) {
        const auto nsns = BSS[i]->nsns();
        if (nsns && nsns->interfaceIndex == record.interfaceIndex && nsns->protocol == record.protocol
            && nsns->name == record.name && nsns->type == record.type && nsns->domain == record.domain) {
            auto found = BSS[i];
            if (remove)
                BSS.removeAt(i);
            return found;
        }
    }
    return nullptr;
}

// Invalid names return silently, with no signal. Keeping the service in NetServices keeps the
// object alive for its resolver callback, which holds a raw pointer to it.
void BonjourControl::ResolveBonjourService(const QString &name, const QString &type, const QString &domain,
                                           double timeoutSeconds)
{
    std::shared_ptr<BonjourService> service;
    try {
        service = std::make_shared<BonjourService>(name, type, domain);
    } catch (const BonjourException &) {
        return;
    }
    NetServices.append(service);
    service->setProperty("ParentBonjourControl", QVariant::fromValue<QObject *>(this));
    service->Resolve(timeoutSeconds);
}

void BonjourControl::RegisterBonjourService(const std::shared_ptr<BonjourService> &service)
{
    BSS.append(service);
    service->AddParent(this);
    BonjourService *s = service.get();
    // Connections use the control as their context, so they end when the control is destroyed; the
    // raw pointer s stays valid while the service is held in BSS.
    connect(s, &BonjourService::Resolved, this, [this, s] { Q_EMIT ServiceResolved(s); });
    connect(s, &BonjourService::ResolutionError, this,
            [this, s](int code, int domain) { Q_EMIT ServiceResolutionError(s, code, domain); });
    connect(s, &BonjourService::StoppedResolving, this, [this, s] { Q_EMIT ServiceStoppedResolving(s); });
    connect(s, &BonjourService::TXTDataChanged, this, [this, s] { Q_EMIT ServiceTXTRecordChanged(s); });
}

void BonjourControl::Handle_ServiceAdded(std::shared_ptr<BonjourRecord> record, bool moreComing)
{
    const auto service = BonjourService::CreateFromPlatform(std::move(record));
    if (!service)
        return;
    RegisterBonjourService(service);
    Q_EMIT ServiceAdded(service.get(), moreComing);
}

// Matching ignores case, interface and protocol, and each event removes only the first match. A
// service seen on both IPv4 and IPv6 has two entries, which need two removal events.
void BonjourControl::Handle_ServiceRemoved(const BonjourRecord &record, bool moreComing)
{
    for (qsizetype i = 0; i < BSS.size(); ++i) {
        const auto match = BSS[i];
        if (match->Name().compare(record.name, Qt::CaseInsensitive) == 0
            && match->Type().compare(record.type, Qt::CaseInsensitive) == 0
            && match->Domain().compare(record.domain, Qt::CaseInsensitive) == 0) {
            // The signal goes out while the service is still in BSS, and the local shared_ptr
            // keeps it alive until this method returns.
            Q_EMIT ServiceRemoved(match.get(), moreComing);
            BSS.removeOne(match);
            return;
        }
    }
}

void BonjourControl::Handle_SearchError(int errorCode, int errorDomain)
{
    Q_EMIT BrowsingError(errorCode, errorDomain);
}

void BonjourControl::Handle_SearchStopped()
{
    Q_EMIT BrowsingStopped();
}

// ---- BonjourModule

namespace BonjourModule {

QList<QPointer<BonjourControl>> &BonjourControls()
{
    // A function-local static is created on first use, so registration does not depend on the
    // order in which statics are initialised.
    static QList<QPointer<BonjourControl>> controls;
    return controls;
}

// Destroyed controls are pruned on every call, including a call with null, which itself is never
// added. A control already present is not added twice.
void RegisterControl(BonjourControl *control)
{
    auto &controls = BonjourControls();
    bool present = false;
    for (qsizetype i = controls.size() - 1; i >= 0; --i) {
        if (!controls[i])
            controls.removeAt(i);
        else if (controls[i] == control)
            present = true;
    }
    if (!present && control)
        controls.append(control);
}

// Each string is split at its first '='. For example "Color=T" gives color→T, "a=b=c" gives
// a→"b=c", and "Duplex" gives duplex with a null value. A string such as "=x" has an empty key and
// is skipped, and a later "COLOR=F" is ignored.
QMap<QString, QString> TxtRecordFromStrings(const QList<QByteArray> &strings)
{
    QMap<QString, QString> txt;
    for (const QByteArray &s : strings) {
        const qsizetype eq = s.indexOf('=');
        const QString key = QString::fromUtf8(eq < 0 ? s : s.left(eq)).toLower();
        if (key.isEmpty() || txt.contains(key))
            continue;
        txt.insert(key, eq < 0 ? QString() : QString::fromUtf8(s.mid(eq + 1)));
    }
    return txt;
}

} // namespace BonjourModule
