// The handler behind a Thrift server: the generated processor factory over
// the in-process handler factory, a simple server on 127.0.0.1 (an ephemeral
// port) in a thread of the test, and the generated client. Shows that the
// interface keeps the shape a server needs, and the limits a server must set
// against hostile messages; the product opens no server.

#include "KvBackendEditSequence.h"
#include "KvBackendRecordText.h"

#include "common/KvProcessChecks.h"

#include "config_toolkit/config_hw/KvDesignManagerTestSupport.h"

#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/ipc/KvConfiguratorBackendFactory.h"
#include "config_toolkit/ipc/impl/KvConfiguratorBackendImpl.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QTemporaryDir>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/server/TSimpleServer.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TServerSocket.h>
#include <thrift/transport/TSocket.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <thread>

namespace ipc = orvo::config::ipc;
namespace config_hw = orvo::config_toolkit::config_hw;
namespace thrift = apache::thrift;
using orvo::config_toolkit::ipc::KvConfiguratorBackendFactory;
using orvo::config_toolkit::ipc::impl::KvConfiguratorBackendImpl;

namespace {

// The limits a server of the backend gives the binary protocol (in this
// Thrift version they are the protocol factory's, not TConfiguration's). By
// default there are none: the generated readers size a string or a list to
// the length a message claims before reading a byte of it, and the message
// size check counts a record as zero bytes, so a few bytes claiming two
// billion records or a 2 GiB string make the server allocate them. The
// backend's largest texts (schematics as JSON) are a few megabytes and its
// lists a few thousand entries.
constexpr int32_t loopbackStringLimit = 64 * 1024 * 1024;
constexpr int32_t loopbackContainerLimit = 1000000;

// A server of the factory's handlers on the loopback interface; one client
// at a time, each with a handler of its own that is released when the
// client goes.
class LoopbackServer
{
public:
    explicit LoopbackServer(ipc::ConfiguratorBackendIfFactory &factory)
    {
        auto socket = std::make_shared<thrift::transport::TServerSocket>("127.0.0.1", 0);
        std::promise<int> bound;
        std::future<int> port = bound.get_future();
        socket->setListenCallback([&bound](THRIFT_SOCKET fd) {
            sockaddr_in address {};
            socklen_t length = sizeof(address);
            getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
            bound.set_value(ntohs(address.sin_port));
        });
        // The factory outlives the server: the processor factory only borrows it.
        std::shared_ptr<ipc::ConfiguratorBackendIfFactory> handlers(
            &factory, [](ipc::ConfiguratorBackendIfFactory *) {});
        server = std::make_unique<thrift::server::TSimpleServer>(
            std::make_shared<ipc::ConfiguratorBackendProcessorFactory>(handlers), socket,
            std::make_shared<thrift::transport::TBufferedTransportFactory>(),
            std::make_shared<thrift::protocol::TBinaryProtocolFactory>(
                loopbackStringLimit, loopbackContainerLimit, false, true));
        thread = std::thread([this] { server->serve(); });
        if (port.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
            this->port = port.get();
    }

    ~LoopbackServer()
    {
        server->stop();
        thread.join();
    }

    int port = 0;

private:
    std::unique_ptr<thrift::server::TSimpleServer> server;
    std::thread thread;
};

struct LoopbackClient
{
    explicit LoopbackClient(int port)
        : socket(std::make_shared<thrift::transport::TSocket>("127.0.0.1", port)),
          transport(std::make_shared<thrift::transport::TBufferedTransport>(socket)),
          client(std::make_shared<thrift::protocol::TBinaryProtocol>(transport))
    {
        // The port is known once bound, which may be just before the
        // server listens: a refused first attempt is tried again.
        for (int attempt = 0;; ++attempt) {
            try {
                transport->open();
                return;
            } catch (const thrift::transport::TTransportException &) {
                if (attempt == 200)
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    ~LoopbackClient() { transport->close(); }

    std::shared_ptr<thrift::transport::TSocket> socket;
    std::shared_ptr<thrift::transport::TTransport> transport;
    ipc::ConfiguratorBackendClient client;
};

class BackendLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(kvtest::copyDirectory(kvtest::dataPath("design_manager/BK/edits"), dir.path()));
        ASSERT_NO_FATAL_FAILURE(
            world.addTemplates(kvtest::dataPath("design_manager/BI/templates")));
        server = std::make_unique<LoopbackServer>(handlers);
        ASSERT_NE(server->port, 0) << "the server did not listen";
    }
    void TearDown() override { server.reset(); }

    std::string path(const char *name) const { return dir.filePath(name).toStdString(); }

    // Waits until the server has released the handler of a client that
    // went away (the lock file goes with it).
    bool lockFileGone(const char *name) const
    {
        for (int i = 0; i < 500; ++i) {
            if (!QFileInfo::exists(dir.filePath(name)))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    kvtest::KvDesignManagerWorld world;
    config_hw::KvDesignManagerFactory designManagers { &world.services };
    KvConfiguratorBackendFactory handlers { &world.context, &designManagers, nullptr, false };
    QTemporaryDir dir;
    std::unique_ptr<LoopbackServer> server;
};

TEST_F(BackendLoopback, EditSequenceWritesTheSameFile)
{
    {
        LoopbackClient remote(server->port);
        ipc::KvErr opened;
        remote.client.openDesignFile(opened, path("design.orvo"));
        ASSERT_TRUE(opened.success) << opened.message;
        ASSERT_NO_FATAL_FAILURE(kvtest::runBackendEditSequence(remote.client));
        ipc::KvErr saved;
        remote.client.saveDesignFile(saved, path("design.orvo"));
        ASSERT_TRUE(saved.success) << saved.message;
        ipc::KvErr closed;
        remote.client.closeDesignFile(closed);
    }
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(dir.filePath("design.orvo")),
                        kvtest::readAll(kvtest::dataPath("design_manager/BK/golden/edits.orvo")));
}

TEST_F(BackendLoopback, PersonalityPrintsAsInProcess)
{
    KvConfiguratorBackendImpl local(&world.context, &designManagers, nullptr, true);
    ipc::KvErr opened;
    local.openDesignFile(opened, path("design.orvo"));
    ASSERT_TRUE(opened.success) << opened.message;
    ipc::KvPersonalityResult inProcess;
    local.getPersonality(inProcess, "blk[0].sub[0]", "SYN5-CAT[0]");
    ASSERT_TRUE(inProcess.__isset.personality);

    LoopbackClient remote(server->port);
    remote.client.openDesignFile(opened, path("design.orvo"));
    ASSERT_TRUE(opened.success) << opened.message;
    ipc::KvPersonalityResult overTheWire;
    remote.client.getPersonality(overTheWire, "blk[0].sub[0]", "SYN5-CAT[0]");
    EXPECT_EQ(kvtest::recordText(overTheWire), kvtest::recordText(inProcess));

    std::vector<ipc::KvLocationInfo> locations;
    remote.client.getLocations(locations, "SYN5-CAT[0]");
    std::vector<ipc::KvLocationInfo> localLocations;
    local.getLocations(localLocations, "SYN5-CAT[0]");
    EXPECT_EQ(locations, localLocations);
}

TEST_F(BackendLoopback, ClientGoneWithADesignOpenLeavesNoLockFile)
{
    {
        LoopbackClient remote(server->port);
        ipc::KvErr opened;
        remote.client.openDesignFile(opened, path("design.orvo"));
        ASSERT_TRUE(opened.success) << opened.message;
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("design.orvo.lock")));
    }
    EXPECT_TRUE(lockFileGone("design.orvo.lock"));
    // The next client opens the design again.
    LoopbackClient next(server->port);
    ipc::KvErr opened;
    next.client.openDesignFile(opened, path("design.orvo"));
    EXPECT_TRUE(opened.success) << opened.message;
}

// Big-endian integers as the binary protocol writes them.
QByteArray wireI32(uint32_t value)
{
    const char bytes[] = { char(value >> 24), char(value >> 16), char(value >> 8), char(value) };
    return QByteArray(bytes, 4);
}

QByteArray wireI16(uint16_t value)
{
    const char bytes[] = { char(value >> 8), char(value) };
    return QByteArray(bytes, 2);
}

const char wireCall = 1;
const char wireString = 11;
const char wireStruct = 12;
const char wireList = 15;
const uint32_t wireClaim = 0x7fffffff; // the largest length a message can claim

// setDevices whose list claims 2^31 - 1 records: 27 bytes in the old
// framing (name, call type, sequence id), which a server that does not
// insist on the strict one reads. The generated reader sizes its list of
// strings to the claim whatever element type is claimed, and records pass
// the message size check as zero bytes each.
QByteArray listClaimMessage()
{
    return wireI32(10) + "setDevices" + wireCall + wireI32(0) + wireList + wireI16(1) + wireStruct
        + wireI32(wireClaim);
}

// openDesignFile whose path claims 2 GiB (strict framing): the reader makes
// room for the whole string before it reads any of it.
QByteArray stringClaimMessage()
{
    return wireI32(0x80010000u | uint32_t(wireCall)) + wireI32(14) + "openDesignFile" + wireI32(0)
        + wireString + wireI16(1) + wireI32(wireClaim);
}

struct HostileMessage
{
    const char *name;
    QByteArray (*bytes)();
};

void PrintTo(const HostileMessage &c, std::ostream *os) { *os << c.name; }

class BackendLoopbackHostile : public BackendLoopback,
                               public ::testing::WithParamInterface<HostileMessage>
{
protected:
    // Sends the message over a plain socket and keeps the socket open: true
    // when the server hangs up on it within ten seconds.
    bool serverHangsUpOn(const QByteArray &message)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(server->port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // As for the generated client: the port is known just before the
        // server listens, so a refused connection is tried again.
        int fd = -1;
        for (int attempt = 0; fd < 0 && attempt <= 200; ++attempt) {
            fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (fd >= 0
                && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address))
                    != 0) {
                ::close(fd);
                fd = -1;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        EXPECT_GE(fd, 0) << "no connection to the server";
        if (fd < 0)
            return false;
        bool hungUp = false;
        if (::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL)
            == ssize_t(message.size())) {
            pollfd readable { fd, POLLIN, 0 };
            char byte = 0;
            hungUp = ::poll(&readable, 1, 10000) == 1 && ::recv(fd, &byte, 1, 0) <= 0;
        } else {
            ADD_FAILURE() << "the message was not sent";
        }
        ::close(fd);
        return hungUp;
    }
};

// A message claiming more than the server's limits: the server refuses it
// before allocating anything (without the limits the list kills it with
// bad_alloc, the string takes its memory past 2 GiB), drops that client at
// once, and answers the next one.
TEST_P(BackendLoopbackHostile, isDroppedAndTheNextClientIsServed)
{
    ASSERT_EQ(listClaimMessage().size(), 27);
    // The server runs in this process: the peak from here is its own while
    // it reads the message.
    const qint64 baseline = kvtest::resetPeakMemory();
    ASSERT_GT(baseline, 0);
    EXPECT_TRUE(serverHangsUpOn(GetParam().bytes()));
    const qint64 grown = kvtest::memoryStatus("VmHWM") - baseline;
    EXPECT_LT(grown, qint64(256) * 1024 * 1024) << "the server's peak grew by " << grown;

    LoopbackClient next(server->port);
    next.client.ping();
    ipc::KvVersion version;
    next.client.getVersion(version);
    EXPECT_EQ(version.majorVersion, kvtest::KvDesignManagerWorld::toolVersionNumber().major);
    ipc::KvErr opened;
    next.client.openDesignFile(opened, path("design.orvo"));
    EXPECT_TRUE(opened.success) << opened.message;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, BackendLoopbackHostile,
    ::testing::Values(HostileMessage { "listOfTwoBillionRecords", listClaimMessage },
                      HostileMessage { "stringOfTwoGiB", stringClaimMessage }),
    [](const ::testing::TestParamInfo<HostileMessage> &info) { return info.param.name; });

} // namespace
