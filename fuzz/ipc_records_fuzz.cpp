// Backend records read from a Thrift protocol: whatever the bytes hold,
// reading a record either fails with a Thrift exception or gives a record
// that prints, writes, and reads back to the same bytes. The first input
// byte picks the record kind (low seven bits, modulo the number of kinds) and
// the protocol (top bit: compact, else binary); the rest is the structure.

#include "config/ipc/configurator_backend_types.h"

#include <thrift/TConfiguration.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TCompactProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

using namespace orvo::config::ipc;
namespace tp = apache::thrift::protocol;
namespace tt = apache::thrift::transport;

namespace {

// A reader never trusts a count on the wire beyond what the input can hold.
// The message size bounds the texts and the lists of fixed-size elements, but
// the protocols count a structure as zero bytes, and the readers resize a
// list to its count before reading the elements: a list of records claiming
// two billion elements would allocate them all. So the protocols also get
// string and container limits of the input's size, as any reader of records
// from outside must.
std::shared_ptr<tt::TMemoryBuffer> input(const uint8_t *data, size_t size)
{
    auto config = std::make_shared<apache::thrift::TConfiguration>(static_cast<int>(size) + 1);
    return std::make_shared<tt::TMemoryBuffer>(const_cast<uint8_t *>(data),
                                               static_cast<uint32_t>(size),
                                               tt::TMemoryBuffer::OBSERVE, config);
}

template<typename T>
std::string written(const T &record)
{
    auto buffer = std::make_shared<tt::TMemoryBuffer>();
    tp::TBinaryProtocol protocol(buffer);
    record.write(&protocol);
    return buffer->getBufferAsString();
}

template<typename T>
void check(const uint8_t *data, size_t size, bool compact)
{
    T record;
    try {
        auto buffer = input(data, size);
        const auto limit = static_cast<int32_t>(size) + 1; // 0 would mean no limit
        if (compact) {
            tp::TCompactProtocol protocol(buffer, limit, limit);
            record.read(&protocol);
        } else {
            tp::TBinaryProtocol protocol(buffer, limit, limit, false, true);
            record.read(&protocol);
        }
    } catch (const apache::thrift::TException &) {
        return;
    }
    std::ostringstream text;
    text << record;
    if (text.str().empty())
        abort();
    const std::string once = written(record);
    T again;
    auto buffer = input(reinterpret_cast<const uint8_t *>(once.data()), once.size());
    tp::TBinaryProtocol protocol(buffer);
    if (again.read(&protocol) != once.size())
        abort();
    if (written(again) != once)
        abort();
    std::ostringstream textAgain;
    textAgain << again;
    if (textAgain.str() != text.str())
        abort();
}

using Checker = void (*)(const uint8_t *, size_t, bool);
const Checker kCheckers[] = {
    check<KvErr>,
    check<KvVersion>,
    check<KvDcDevice>,
    check<KvNotice>,
    check<KvFixup>,
    check<KvLocationInfo>,
    check<KvHwResourceCategory>,
    check<KvHwReference>,
    check<KvTypedValue>,
    check<KvPersonality>,
    check<KvPersonalityTemplate>,
    check<KvPersonalityResult>,
    check<KvPersonalityUpdateItem>,
    check<KvPersonalityUpdateReport>,
    check<KvParam>,
    check<KvParamChoice>,
    check<KvParamRange>,
    check<KvCustomToolInfo>,
    check<KvConstraint>,
    check<KvRangeConstraint>,
    check<KvRoute>,
    check<KvRouteResources>,
    check<KvDynamicSwitchInfo>,
    check<KvDynamicSwitchGroupInfo>,
    check<KvRouteResult>,
    check<KvRouteUpdate>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t kind = (data[0] & 0x7f) % (sizeof kCheckers / sizeof kCheckers[0]);
    kCheckers[kind](data + 1, size - 1, (data[0] & 0x80) != 0);
    return 0;
}
