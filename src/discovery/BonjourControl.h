#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <stdexcept>

// A DNS-SD (Bonjour) service browser on Avahi's client library: BonjourControl browses
// for services of a type in a domain and reports them; BonjourService is one service,
// which can be resolved to its host, port, addresses and TXT record. Avahi's callbacks
// run on the main thread's event loop. Error codes are Avahi's (avahi-common/error.h)
// in the error domain kAvahiErrorDomain.

class BonjourControl;
struct AvahiServiceResolver;
struct AvahiServiceBrowser;

inline constexpr int kAvahiErrorDomain = 1;

// What the platform says of one service: where it was seen and, once resolved, its
// host, port, addresses and TXT record.
struct BonjourRecord {
    int interfaceIndex = -1;   // AVAHI_IF_UNSPEC
    int protocol = -1;         // AVAHI_PROTO_UNSPEC
    QString name;
    QString type;
    QString domain;
    QString hostName;
    quint16 port = 0;
    QStringList addresses;
    QMap<QString, QString> txt;
};

// An error of the component; ErrorNumber -50 is a parameter error, 0 a missing
// platform object.
class BonjourException : public std::runtime_error
{
public:
    BonjourException(int errorNumber, const char *message)
        : std::runtime_error(message), ErrorNumber(errorNumber) {}
    int ErrorNumber;
};

class BonjourService : public QObject
{
    Q_OBJECT
public:
    // A service with no platform object.
    BonjourService();
    // A service to resolve by name; throws BonjourException -50 when the name, type
    // or domain is not valid for DNS-SD.
    BonjourService(const QString &name, const QString &type, const QString &domain);
    ~BonjourService() override;

    // Wraps a service the browser reported.
    static std::shared_ptr<BonjourService> CreateFromPlatform(std::shared_ptr<BonjourRecord> record);

    std::shared_ptr<BonjourRecord> nsns() const { return m_nsns; }
    void setNsns(std::shared_ptr<BonjourRecord> record);

    QString Name() const;
    QString Type() const;
    QString Domain() const;
    int Port() const;
    QStringList Addresses() const;
    // TXT keys (lower case: DNS-SD keys ignore letter case) to their values as text.
    QMap<QString, QString> TXTRecord() const;
    // The platform object's identity.
    const void *Handle() const { return m_nsns.get(); }

    // Starts resolving; ResolutionError when it has not resolved within the time-out.
    // After Resolved the service stays monitored: a new TXT record gives TXTDataChanged.
    // Throws BonjourException 0 without a platform object.
    void Resolve(double timeoutSeconds);
    void StopResolving();

    void AddParent(BonjourControl *control);
    // The live parent controls, last added first.
    QList<BonjourControl *> FindParents();

Q_SIGNALS:
    void ResolutionError(int errorCode, int errorDomain);
    void Resolved();
    void StoppedResolving();
    void TXTDataChanged();

private:
    void freeResolver();
    void Handle_DidResolve(const BonjourRecord &resolved);
    void Handle_DidNotResolve(int errorCode);

    std::shared_ptr<BonjourRecord> m_nsns;
    QList<QPointer<BonjourControl>> ParentBonjourControls;
    AvahiServiceResolver *m_resolver = nullptr;
    bool m_resolved = false;
    QTimer m_timeout;

    friend struct BonjourCallbacks;
};

class BonjourControl : public QWidget
{
    Q_OBJECT
public:
    explicit BonjourControl(QWidget *parent = nullptr);
    ~BonjourControl() override;

    // Starts a browse; a browse already running is dropped without a stop event.
    // BrowsingError when avahi-daemon cannot be reached or the browse fails.
    virtual void BrowseBonjourServicesOfType(const QString &type, const QString &domain);
    // True when a service with the same platform object is in BSS.
    virtual bool DoesUseObject(const BonjourService *service) const;
    // Resolves a service by name; its outcome raises none of this control's events.
    virtual void ResolveBonjourService(const QString &name, const QString &type, const QString &domain,
                                       double timeoutSeconds);

    // Services reported and not yet removed, in the order found.
    QList<std::shared_ptr<BonjourService>> BSS;
    // Services handed to ResolveBonjourService, kept while the control lives.
    QList<std::shared_ptr<BonjourService>> NetServices;

    // Browser events as the platform reports them (also how tests feed a browse).
    void Handle_ServiceAdded(std::shared_ptr<BonjourRecord> record, bool moreComing);
    void Handle_ServiceRemoved(const BonjourRecord &record, bool moreComing);
    void Handle_SearchError(int errorCode, int errorDomain);
    void Handle_SearchStopped();

Q_SIGNALS:
    void BrowsingError(int errorCode, int errorDomain);
    void BrowsingStopped();
    void ServiceAdded(BonjourService *service, bool moreComing);
    void ServiceRemoved(BonjourService *service, bool moreComing);
    void ServiceResolutionError(BonjourService *service, int errorCode, int errorDomain);
    void ServiceResolved(BonjourService *service);
    void ServiceStoppedResolving(BonjourService *service);
    void ServiceTXTRecordChanged(BonjourService *service);

protected:
    // Draws nothing.
    void paintEvent(QPaintEvent *) override {}

private:
    std::shared_ptr<BonjourService> FindService(const BonjourRecord &record, bool remove);
    void RegisterBonjourService(const std::shared_ptr<BonjourService> &service);
    void freeBrowser();

    AvahiServiceBrowser *NetBrowser = nullptr;

    friend struct BonjourCallbacks;
};

namespace BonjourModule {

// Every BonjourControl made, at most once each; references to destroyed controls are
// dropped at the next registration.
QList<QPointer<BonjourControl>> &BonjourControls();
void RegisterControl(BonjourControl *control);

// A TXT record's strings ("key=value", or "key" alone) as a dictionary: keys in
// lower case, the first occurrence of a key counts, values read as UTF-8.
QMap<QString, QString> TxtRecordFromStrings(const QList<QByteArray> &strings);

} // namespace BonjourModule
