// The handler behind a Thrift server: the generated processor factory over
// the in-process handler factory, a simple server on 127.0.0.1 (an ephemeral
// port) in a thread of the test, and the generated client. Shows that the
// interface keeps the shape a server needs; the product opens no server.

#include "KvBackendEditSequence.h"
#include "KvBackendRecordText.h"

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
#include <sys/socket.h>

#include <chrono>
#include <future>
#include <thread>

namespace ipc = orvo::config::ipc;
namespace config_hw = orvo::config_toolkit::config_hw;
namespace thrift = apache::thrift;
using orvo::config_toolkit::ipc::KvConfiguratorBackendFactory;
using orvo::config_toolkit::ipc::impl::KvConfiguratorBackendImpl;

namespace {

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
            std::make_shared<thrift::protocol::TBinaryProtocolFactory>());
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

} // namespace
