/*
 * Checks what Online::state and Online::isOnline report when a fake NetworkManager object is
 * served on a dbus-daemon that this test starts and names as the system bus. initTestCase must run
 * first: it starts the daemon, reads the bus address it prints and exports it through
 * DBUS_SYSTEM_BUS_ADDRESS, and every bus test skips when that failed. Each data row sets the State
 * value the fake reports and the answer of the interface hook. It then registers the name and the
 * object, checks both calls, and unregisters and clears the hook so that the next row starts from
 * an empty bus. isOnline is expected to be false only for Offline.
 */
#include "platform/Online.h"
#include "Waits.h"

#include <QDBusConnection>
#include <QProcess>
#include <QtTest>

// Stands in for NetworkManager on a private bus used as the system bus.
class FakeNetworkManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
    Q_PROPERTY(uint State READ state)
public:
    // Read through the exported State property; each data row overwrites it before the fake is
    // asked, so this starting value only matters if the object is read outside a row.
    uint value = 70;
    uint state() const { return value; }
};

// The online test the update check asks before fetching anything.
class TestOnline : public QObject
{
    Q_OBJECT
private:
    QProcess m_bus;
    FakeNetworkManager m_nm;
    bool m_haveBus = false;

private slots:
    void initTestCase()
    {
        // --print-address=1 writes the bus address to standard output, where readLine picks it up,
        // and --nofork keeps the daemon as this child, so kill in cleanupTestCase ends it.
        m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (m_bus.waitForStarted(Waits::ms(3000)) && m_bus.waitForReadyRead(Waits::ms(3000))) {
            // Set before any test calls QDBusConnection::systemBus, so that connection goes to
            // this daemon rather than to the machine's system bus.
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.readLine().trimmed());
            m_haveBus = true;
        }
    }
    void cleanupTestCase()
    {
        m_bus.kill();
        m_bus.waitForFinished(Waits::ms(3000));
    }

    void withoutNetworkManagerCountsAsOnline()
    {
        if (!m_haveBus)
            QSKIP("no dbus-daemon");
        // Runs before networkManagerStates registers the fake, so nothing owns the NetworkManager
        // name yet: the state is Unknown, and isOnline still answers true for it.
        QCOMPARE(Online::state(), Online::State::Unknown);
        QVERIFY(Online::isOnline());
    }

    void networkManagerStates_data()
    {
        QTest::addColumn<uint>("nmState");
        QTest::addColumn<bool>("otherInterfaceUp");
        QTest::addColumn<int>("expected");
        QTest::newRow("unknown") << 0u << false << int(Online::State::Unknown);
        QTest::newRow("asleep") << 10u << false << int(Online::State::Offline);
        QTest::newRow("disconnected") << 20u << false << int(Online::State::Offline);
        QTest::newRow("disconnecting") << 30u << false << int(Online::State::Offline);
        QTest::newRow("connecting") << 40u << false << int(Online::State::Online);
        QTest::newRow("local") << 50u << false << int(Online::State::Online);
        QTest::newRow("global") << 70u << false << int(Online::State::Online);
        // A connection that NetworkManager does not manage (ifupdown,
        // systemd-networkd): its "disconnected" is no proof of being offline.
        QTest::newRow("disconnected, unmanaged link up") << 20u << true << int(Online::State::Unknown);
        QTest::newRow("asleep, unmanaged link up") << 10u << true << int(Online::State::Unknown);
        QTest::newRow("global, no other link") << 70u << false << int(Online::State::Online);
    }
    void networkManagerStates()
    {
        if (!m_haveBus)
            QSKIP("no dbus-daemon");
        QFETCH(uint, nmState);
        QFETCH(bool, otherInterfaceUp);
        QFETCH(int, expected);
        // The lambda captures this row's flag by value, so the hook answers the same for the whole
        // row; it is reset to nullptr at the end of the row.
        Online::setInterfaceCheckForTesting([otherInterfaceUp] { return otherInterfaceUp; });
        QDBusConnection bus = QDBusConnection::systemBus();
        QVERIFY(bus.isConnected());
        // The name is registered per row and released at its end, so each row's registration
        // starts on a bus where it is free.
        QVERIFY(bus.registerService("org.freedesktop.NetworkManager"));
        QVERIFY(bus.registerObject("/org/freedesktop/NetworkManager", &m_nm, QDBusConnection::ExportAllProperties));
        m_nm.value = nmState;
        QCOMPARE(int(Online::state()), expected);
        // Unknown counts as online, like Online, so only the Offline rows expect false.
        QCOMPARE(Online::isOnline(), expected != int(Online::State::Offline));
        bus.unregisterObject("/org/freedesktop/NetworkManager");
        bus.unregisterService("org.freedesktop.NetworkManager");
        Online::setInterfaceCheckForTesting(nullptr);
    }

    void overrideWins()
    {
        // Needs no bus, so it does not skip: the override's answer decides isOnline whatever
        // NetworkManager would say, and clearing it afterwards leaves later code to the normal
        // check.
        Online::setStateOverride([] { return Online::State::Offline; });
        QVERIFY(!Online::isOnline());
        Online::setStateOverride(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestOnline)
#include "tst_online.moc"
