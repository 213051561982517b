// Elements that break two rules at once, across the device-data readers: the
// readers go on reading an element after a raise, and the message raised last
// is the one reported, at the position where the stream stopped. The IP-blocks
// file is the exception: its first raise stands.
#include "config_toolkit/devicedb/KvIpBlocksReader.h"
#include "config_toolkit/zuv_arch/KvAmuxBusReader.h"
#include "config_toolkit/zuv_arch/KvClocksReader.h"
#include "config_toolkit/zuv_arch/KvInterruptsReader.h"
#include "config_toolkit/zuv_arch/KvPinsReader.h"
#include "config_toolkit/zuv_arch/KvTriggersReader.h"
#include "config_toolkit/zuv_arch/KvWoxLayoutReader.h"

#include "common/KvDataReaderChecks.h"
#include "common/KvTestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace orvo::config_toolkit;

namespace {

// The failure message of a read, or an empty text when it succeeded.
template<auto Read>
QString failureOf(const QString &path)
{
    const auto result = Read(path, false);
    return result.hasValue() ? QString() : result.error().message();
}

struct LastRaiseCase
{
    const char *title;
    QString (*read)(const QString &path);
    const char *document;
    int line;
    int column;
    const char *text;
};

void PrintTo(const LastRaiseCase &row, std::ostream *os) { *os << row.title; }

class ReaderLastRaise : public ::testing::TestWithParam<LastRaiseCase>
{
};

TEST_P(ReaderLastRaise, ReportsTheRightMessageWhereTheReadStopped)
{
    const LastRaiseCase &row = GetParam();
    QTemporaryDir tmp;
    const QString path = kvtest::writeTempFile(tmp, QStringLiteral("data.kvdata"), row.document);
    EXPECT_EQ(row.read(path),
              kvtest::positionedError(path, row.line, row.column, QString::fromUtf8(row.text)));
}

// Every element stands on a line of its own; a fault raised on an element is
// positioned at the end of its start tag (columns are the characters of the
// line up to there).
INSTANTIATE_TEST_SUITE_P(
    Readers, ReaderLastRaise,
    ::testing::Values(
        // Unknown type, and the signal attributes lack "wire": the attributes
        // are read after the type and raise last.
        LastRaiseCase { "PinsFixedFunctionTypeThenSignal", &failureOf<devicedb::readPins>,
                        "<Pins xml_version=\"1\">\n"
                        "<Pads>\n"
                        "<Pad number=\"1\" name=\"P0.0\" type=\"GPIO\" io_supply=\"V\" die=\"d\">\n"
                        "<FixedFunction type=\"Wox\" sel=\"1\" define=\"D\" block=\"b\" "
                        "inst=\"0\" signal=\"s\"/>\n"
                        "</Pad>\n"
                        "</Pads>\n"
                        "</Pins>\n",
                        4, 76, "Expected signal attributes" },
        LastRaiseCase { "PinsFixedFunctionTypeAlone", &failureOf<devicedb::readPins>,
                        "<Pins xml_version=\"1\">\n"
                        "<Pads>\n"
                        "<Pad number=\"1\" name=\"P0.0\" type=\"GPIO\" io_supply=\"V\" die=\"d\">\n"
                        "<FixedFunction type=\"Wox\" sel=\"1\" define=\"D\" block=\"b\" "
                        "inst=\"0\" signal=\"s\" wire=\"0\"/>\n"
                        "</Pad>\n"
                        "</Pads>\n"
                        "</Pins>\n",
                        4, 85, "Unrecognized FixedFunction type Wox" },
        // The raise on the pad stops the stream: its bad fixed function is
        // never reached.
        LastRaiseCase { "PinsPadTypeStopsBeforeItsFunctions", &failureOf<devicedb::readPins>,
                        "<Pins xml_version=\"1\">\n"
                        "<Pads>\n"
                        "<Pad number=\"1\" name=\"P0.0\" type=\"gpio\" io_supply=\"V\" die=\"d\">\n"
                        "<FixedFunction type=\"Wox\" sel=\"1\" define=\"D\" block=\"b\" "
                        "inst=\"0\" signal=\"s\"/>\n"
                        "</Pad>\n"
                        "</Pads>\n"
                        "</Pins>\n",
                        3, 62, "Unrecognized pad type gpio" },
        LastRaiseCase { "ClocksRootConnectionThenDuplicate", &failureOf<devicedb::readClocks>,
                        "<ClockLayout xml_version=\"1\">\n"
                        "<Roots>\n"
                        "<Root signal=\"clk\" wire=\"0\"/>\n"
                        "<Root signal=\"clk\" wire=\"0\">\n"
                        "<Connection inst=\"0\" signal=\"s\" wire=\"0\"/>\n"
                        "</Root>\n"
                        "</Roots>\n"
                        "</ClockLayout>\n",
                        5, 42, "Duplicate root clock clk[0]" },
        LastRaiseCase { "InterruptsSignalThenDuplicate", &failureOf<devicedb::readInterrupts>,
                        "<InterruptLayout xml_version=\"1\">\n"
                        "<Interrupt number=\"3\" block=\"b\" inst=\"0\" signal=\"s\" wire=\"0\"/>\n"
                        "<Interrupt number=\"3\" block=\"b\" inst=\"0\" signal=\"s\"/>\n"
                        "</InterruptLayout>\n",
                        3, 53, "Duplicate interrupt 3" },
        LastRaiseCase { "AmuxConnectionSignalThenDuplicate", &failureOf<devicedb::readAmuxBus>,
                        "<AmuxBus xml_version=\"1\">\n"
                        "<Segments>\n"
                        "<Segment name=\"a0\" bus=\"a\" define=\"D\">\n"
                        "<Connection name=\"c\" block=\"b\" inst=\"0\" signal=\"s\" wire=\"0\"/>\n"
                        "<Connection name=\"c\" block=\"b\" inst=\"x\" signal=\"s\" wire=\"0\"/>\n"
                        "</Segment>\n"
                        "</Segments>\n"
                        "</AmuxBus>\n",
                        5, 61, "Duplicate AMUX connection c" },
        LastRaiseCase { "TriggersSignalThenTriggerType", &failureOf<devicedb::readTriggers>,
                        "<TriggerLayout xml_version=\"1\">\n"
                        "<TriggerGroup type=\"MUX\" name=\"g\" number=\"0\">\n"
                        "<Inputs>\n"
                        "<Input number=\"0\" define=\"D\" block=\"b\" signal=\"s\" wire=\"0\" "
                        "trigger_on=\"edge\"/>\n"
                        "</Inputs>\n"
                        "</TriggerGroup>\n"
                        "</TriggerLayout>\n",
                        4, 78, "Unrecognized trigger type edge" },
        LastRaiseCase { "WoxConnectionTypeThenSignal", &failureOf<devicedb::readWoxLayout>,
                        "<WOXLayout xml_version=\"1\">\n"
                        "<WOX number=\"0\">\n"
                        "<Connections>\n"
                        "<Connection type=\"in_p\" bit=\"0\" inst=\"0\" signal=\"s\" wire=\"0\"/>\n"
                        "</Connections>\n"
                        "</WOX>\n"
                        "</WOXLayout>\n",
                        4, 62, "Expected signal attributes" },
        // The IP-blocks file reports its first raise: the repeated parameter,
        // not the repeated instance that holds it.
        LastRaiseCase { "IpBlocksFirstRaiseStands", &failureOf<devicedb::readIpBlocks>,
                        "<IpBlocks xml_version=\"1\">\n"
                        "<IpParameters>\n"
                        "<IpParameter type=\"t\" inst=\"0\"/>\n"
                        "<IpParameter type=\"t\" inst=\"0\">\n"
                        "<Parameter name=\"p\" value=\"1\"/>\n"
                        "<Parameter name=\"p\" value=\"2\"/>\n"
                        "</IpParameter>\n"
                        "</IpParameters>\n"
                        "</IpBlocks>\n",
                        6, 31, "Duplicate parameter p" }),
    [](const auto &info) { return std::string(info.param.title); });

} // namespace
