// One IP connectivity description turned into an element: ports and their
// wires, multiplexers with repeated inputs and outputs and their settings,
// switches, sub-blocks with terms, includes merged and as sub-blocks, and
// every way the data can fail the build.
#include "KvConnectivityFixture.h"

#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilderException.h"

#include <stdexcept>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::fitter::fitlib;
using fitchipbuilder::KvFitChipBuilderException;

namespace {

// Empty subclass that gives these tests their suite name. Its base supplies the description,
// build, dump and provide helpers and the shared context. ElementFailure below derives from it to
// add parameters.
class ElementFromConnectivity : public kvtest::ConnectivityFixture
{
};

// Widths are evaluated; 0 and negative widths make no port; a Wire record
// named like a port adds only the bits the port lacks.
TEST_F(ElementFromConnectivity, PortsGetTheirWiresOnlyBesideOtherRecords)
{
    // The dumps in this file show `${n}` evaluating to 2 whatever index is built: capacity `${n +
    // 1}` gives 3 below. So p has two bits. Widths 0 and -3 add no port. The Wire record of width
    // 3 then adds only p[2], the bit p lacks.
    const auto io = description(
        "io",
        "<Port name=\"p\" display_name=\"P\" width=\"`${n}`\" type=\"DIGITAL\" direction=\"OUTPUT\""
        " routable=\"true\"/>"
        "<Port name=\"z\" width=\"0\" type=\"DIGITAL\" direction=\"INPUT\"/>"
        "<Port name=\"neg\" width=\"-3\" type=\"DIGITAL\" direction=\"INPUT\"/>"
        "<Wire name=\"p\" width=\"3\"/>");
    // The element's display is its name in upper case. The port's display comes from display_name.
    // DIGITAL dumps as type 1, OUTPUT as dir 1 and routable="true" as 1. The two port bits and the
    // record's extra bit give three wires in all.
    EXPECT_EQ(dump(*build(*io, 1)),
              "element io[1] name=io index=1 display=\"IO\" path=\"\"\n"
              "  port io[1].p[0] block=io[1] display=\"P\" type=1 dir=1 routable=1\n"
              "  port io[1].p[1] block=io[1] display=\"P\" type=1 dir=1 routable=1\n"
              "  wire io[1].p[0]\n"
              "  wire io[1].p[1]\n"
              "  wire io[1].p[2]");

    // Ports and registers only: the ports get no wires.
    const auto po = description("po",
                                "<Port name=\"p\" width=\"2\" type=\"ANALOG\" direction=\"INPUT\"/>"
                                "<Register control=\"CLEAR\" name=\"R$idx\" mask=\"1\"/>"
                                "<Register control=\"CLEAR\" name=\"R$idx\" mask=\"\"/>");
    // ANALOG dumps as type 0 and INPUT as dir 0. Without display_name the port shows its own name.
    // $idx in the register name takes the element's index, 0 here. Control CLEAR dumps as 1. The
    // second register, whose mask is empty, leaves no line.
    EXPECT_EQ(dump(*build(*po)),
              "element po[0] name=po index=0 display=\"PO\" path=\"\"\n"
              "  port po[0].p[0] block=po[0] display=\"p\" type=0 dir=0 routable=0\n"
              "  port po[0].p[1] block=po[0] display=\"p\" type=0 dir=0 routable=0\n"
              "  register 1 R0 1");
}

// Mux instances get the index appended; an Input of count 0 is used once,
// one of count 3 three times with the repeat index in front. Settings are
// kept only for an instance that has both input values and an output
// register; an input without a value has none.
TEST_F(ElementFromConnectivity, MuxInstancesRepeatsAndSettings)
{
    // m has count 2, so m[0] and m[1]. Input a (count 0) takes w[$idx] once: w[0] for m[0], w[1]
    // for m[1]. Input b (count 3) takes w[0+2], w[1+2] and w[2+2], that is w[2..4], in both. In r,
    // bidirectional="true" dumps as directional=0 and physical="false" as physical=0. Input a
    // lists two wires, both with value 5. Input c has no value. Output count -1 still yields its
    // one wire, w[6].
    const auto mx = description(
        "mx",
        "<Wire name=\"w\" width=\"8\"/>"
        "<Mux name=\"m\" count=\"2\" capacity=\"`${n + 1}`\" type=\"DIGITAL\">"
        "  <Input name=\"a\" wire=\"w[$idx]\"/>"
        "  <Input name=\"b\" count=\"3\" wire=\"w[`${$idx + 2}`]\" value=\"v$idx{1}$idx\"/>"
        "  <Output name=\"o\" wire=\"w[7]\"/>"
        "</Mux>"
        "<Mux name=\"r\" count=\"1\" capacity=\"1\" type=\"DIGITAL\" bidirectional=\"true\""
        " physical=\"false\">"
        "  <Input name=\"a\" wire=\"w[0],w[1]\" value=\"`${$idx + 5}`\"/>"
        "  <Input name=\"c\" wire=\"w[5]\"/>"
        "  <Output name=\"o\" count=\"-1\" wire=\"w[6]\" define=\"D$idx\"/>"
        "</Mux>");
    const auto element = build(*mx);
    // The dump also holds element, port and wire lines; only the mux lines are compared.
    QStringList muxLines = dump(*element).split('\n').filter(QStringLiteral("  mux "));
    EXPECT_EQ(muxLines,
              QStringList({ "  mux mx[0].m[0] physical=1 directional=1 capacity=3 "
                            "in=[mx[0].w[0],mx[0].w[2],mx[0].w[3],mx[0].w[4]] out=[mx[0].w[7]]",
                            "  mux mx[0].m[1] physical=1 directional=1 capacity=3 "
                            "in=[mx[0].w[1],mx[0].w[2],mx[0].w[3],mx[0].w[4]] out=[mx[0].w[7]]",
                            "  mux mx[0].r[0] physical=0 directional=0 capacity=1 "
                            "in=[mx[0].w[0],mx[0].w[1],mx[0].w[5]] out=[mx[0].w[6]]" }));
    QStringList settings;
    // Mux settings are not part of the element. The build leaves them in context.annotations, so
    // they are read from there.
    kvtest::dumpAnnotations(context.annotations, settings);
    // Only r keeps settings. m's b inputs carry values, but its Output has no define. r's input a
    // gives one line per listed wire, both "5". Input c has no value and gives no line. The output
    // line carries D0, the define after $idx became 0.
    EXPECT_EQ(settings,
              QStringList({ "muxSettings mx[0].r[0]", "  input mx[0].w[0] \"5\"",
                            "  input mx[0].w[1] \"5\"",
                            "  output mx[0].w[6] \"\" \"\" \"\" \"D0\" \"true\"" }));
}

// A switch is one instance (index 0 in front) whose registers see the
// element's own list; a one-bit range names one wire. Terms put bit i on
// the i-th expanded wire; a wounded sub-block instance gets nothing, its
// dependent types included; a wounded element is not built at all.
TEST_F(ElementFromConnectivity, SwitchesAndSubBlocks)
{
    // In the switch, $idx is 0, giving s0. $inst is the element index 3, so the output is w[3].
    // The input range w[2:2] names only w[2]. In the switch's register, $idx is 3 (S3) and $inst
    // is -1 (M-1). The Block count `${n}` makes t[0] and t[1], with display T$idx and path P$inst
    // (P3). Term b over w[3:0] expands to w[0]..w[3] in that order, so b[i] attaches to w[i].
    const auto sb = description(
        "sb",
        "<Wire name=\"w\" width=\"4\"/>"
        "<Switch name=\"s$idx\" type=\"DIGITAL\" inputWire=\"w[2:2]\" outputWire=\"w[$inst]\">"
        "  <Register control=\"FIRMWARE\" name=\"S$idx\" mask=\"M$inst\"/>"
        "</Switch>"
        "<Block type=\"t\" display_name=\"T$idx\" display_path=\"P$inst\" count=\"`${n}`\">"
        "  <Term name=\"b\" wire=\"w[3:0]\" type=\"DIGITAL\" direction=\"INPUT\"/>"
        "  <DependentBlock type=\"sb\"/>"
        "</Block>");
    // The filter accepts every location it is asked about, so the keys alone decide what is
    // wounded.
    auto always = [](const KvFitChipLocation &) { return true; };
    // t[1] of element 3 is wounded: the dump below has neither its attaches nor its element.
    context.wounded.addFilter(QStringLiteral("sb[3].t[1]"), always);
    // Wounds the whole element at index 4, used at the end of the test.
    context.wounded.addFilter(QStringLiteral("sb[4]"), always);

    const auto element = build(*sb, 3);
    EXPECT_EQ(dump(*element),
              "element sb[3] name=sb index=3 display=\"SB\" path=\"\"\n"
              "  wire sb[3].w[0]\n"
              "  wire sb[3].w[1]\n"
              "  wire sb[3].w[2]\n"
              "  wire sb[3].w[3]\n"
              "  switch sb[3].s0 physical=1 in=sb[3].w[2] out=sb[3].w[3]\n"
              "    register 0 S3 M-1\n"
              "  attach sb[3].w[0] <- sb[3].t[0].b[0]\n"
              "  attach sb[3].w[1] <- sb[3].t[0].b[1]\n"
              "  attach sb[3].w[2] <- sb[3].t[0].b[2]\n"
              "  attach sb[3].w[3] <- sb[3].t[0].b[3]\n"
              "  element sb[3].t[0] name=t index=0 display=\"T0\" path=\"P3\"\n"
              "    port sb[3].t[0].b[0] block=sb[3].t[0] display=\"b\" type=1 dir=0 routable=0\n"
              "    port sb[3].t[0].b[1] block=sb[3].t[0] display=\"b\" type=1 dir=0 routable=0\n"
              "    port sb[3].t[0].b[2] block=sb[3].t[0] display=\"b\" type=1 dir=0 routable=0\n"
              "    port sb[3].t[0].b[3] block=sb[3].t[0] display=\"b\" type=1 dir=0 routable=0");
    // Only t[0] was built, so only it has an entry of dependent types. The wounded t[1] records
    // none.
    ASSERT_EQ(context.dependentBlockTypes.size(), 1u);
    // Entries are keyed by the sub-block element's address, here the only child.
    EXPECT_EQ(context.dependentBlockTypes.begin()->first, element->children.front().get());
    EXPECT_EQ(context.dependentBlockTypes.begin()->second, std::vector<QString> { "sb" });

    // A wounded element gives a null result rather than an exception.
    EXPECT_EQ(build(*sb, 4), nullptr);
}

// A merged include adds its resources once per instance with its index in
// front, and its registers with the element's own list; a sub-block include
// adds a child per instance, attached through the connections that are
// valid for that instance. A connection whose valid text is empty is not.
TEST_F(ElementFromConnectivity, IncludesMergeOrAddSubBlocks)
{
    // Registers "part" under version 2, so the Include with refVer="2" finds it. Merged twice, the
    // dump shows x[0] only once and the port "unused" not at all. $idx{1} takes the include's
    // instance index, giving ps0 on w[0] and ps1 on w[1]. PR$inst resolves in the element's own
    // list to PR-1, once per instance.
    provide("part", 2,
            description("part",
                        "<Register control=\"WOX\" name=\"PR$inst\" mask=\"1\"/>"
                        "<Port name=\"unused\" width=\"1\" type=\"DIGITAL\" direction=\"INPUT\"/>"
                        "<Wire name=\"x\" width=\"1\"/>"
                        "<Switch name=\"ps$idx{1}\" type=\"DIGITAL\" inputWire=\"x[0]\""
                        " outputWire=\"w[$idx{1}]\"/>"));
    // Gives leaf a two-bit q and a one-bit r, which the connections below address.
    provide("leaf", 1,
            description("leaf",
                        "<Port name=\"q\" width=\"2\" type=\"DIGITAL\" direction=\"INPUT\"/>"
                        "<Port name=\"r\" width=\"1\" type=\"DIGITAL\" direction=\"INPUT\"/>"));
    // The leaf include's count `${n}` is 2, so leaf[0] and leaf[1]. w[1:0] -> q is valid only
    // where $idx == 1, so only leaf[1] is attached: w[0] to q[0] and w[1] to q[1]. The
    // valid="false" connection never attaches. The r connection is made invalid on the line after
    // this statement.
    const auto inc =
        description("inc",
                    "<Wire name=\"w\" width=\"3\"/>"
                    "<Include refName=\"part\" refVer=\"2\" subBlock=\"false\" count=\"2\"/>"
                    "<Include refName=\"leaf\" refVer=\"1\" subBlock=\"true\" count=\"`${n}`\">"
                    "  <Connection wire=\"w[1:0]\" ref_port=\"q\" valid=\"`${$idx == 1}`\"/>"
                    "  <Connection wire=\"w[2]\" ref_port=\"q\" valid=\"false\"/>"
                    "  <Connection wire=\"w[0]\" ref_port=\"r\"/>"
                    "</Include>");
    // The reader writes "true" for an absent valid; an empty text is false.
    inc->includes[1].connections[QStringLiteral("w[0]")].second.clear();

    // Port lines of one leaf child, with %1 standing for its instance index. They are filled in
    // through arg() for each child.
    const QString leafPorts = "    port inc[0].leaf[%1].q[0] block=inc[0].leaf[%1] display=\"q\" "
                              "type=1 dir=0 routable=0\n"
                              "    port inc[0].leaf[%1].q[1] block=inc[0].leaf[%1] display=\"q\" "
                              "type=1 dir=0 routable=0\n"
                              "    port inc[0].leaf[%1].r[0] block=inc[0].leaf[%1] display=\"r\" "
                              "type=1 dir=0 routable=0";
    // Merged resources come in this order: the element's own wire w, then the merged wire x, the
    // two switches and the two registers. The attaches of leaf[1] follow, then the two leaf
    // children in index order.
    EXPECT_EQ(dump(*build(*inc)),
              "element inc[0] name=inc index=0 display=\"INC\" path=\"\"\n"
              "  wire inc[0].w[0]\n"
              "  wire inc[0].w[1]\n"
              "  wire inc[0].w[2]\n"
              "  wire inc[0].x[0]\n"
              "  switch inc[0].ps0 physical=1 in=inc[0].x[0] out=inc[0].w[0]\n"
              "  switch inc[0].ps1 physical=1 in=inc[0].x[0] out=inc[0].w[1]\n"
              "  register 3 PR-1 1\n"
              "  register 3 PR-1 1\n"
              "  attach inc[0].w[0] <- inc[0].leaf[1].q[0]\n"
              "  attach inc[0].w[1] <- inc[0].leaf[1].q[1]\n"
              "  element inc[0].leaf[0] name=leaf index=0 display=\"LEAF\" path=\"\"\n"
                  + leafPorts.arg(0)
                  + "\n  element inc[0].leaf[1] name=leaf index=1 display=\"LEAF\" path=\"\"\n"
                  + leafPorts.arg(1));
}

// A description may include itself while a count, which can read how deep
// the instance list has grown, ends the recursion: here $idx{3} has a value
// from the fourth level on.
TEST_F(ElementFromConnectivity, SelfIncludeEndedByItsCount)
{
    // The count's condition holds as long as $idx{3} has no value, giving a count of 1. From the
    // fourth level on the texts differ, the count is 0, and the fourth l[0] gets no child.
    const auto loop =
        description("l",
                    "<Port name=\"p\" width=\"1\" type=\"DIGITAL\" direction=\"INPUT\"/>"
                    "<Include refName=\"l\" refVer=\"1\" subBlock=\"true\""
                    " count='`${\"$idx{3}\" eq \"0{3}\" ? 1 : 0}`'/>");
    // Provided after it is described, so the self-include resolves to this same description.
    provide("l", 1, loop);
    auto element = build(*loop);
    QStringList locations;
    // Follows the first child of each element down to one without children.
    for (const KvChipElementSpec *e = element.get(); e;
         e = e->children.empty() ? nullptr : e->children.front().get())
        locations << e->location.text();
    EXPECT_EQ(locations,
              QStringList({ "l[0]", "l[0].l[0]", "l[0].l[0].l[0]", "l[0].l[0].l[0].l[0]" }));
}

// --- failures ----------------------------------------------------------------

enum class Thrown { Builder, OutOfRange, Runtime };

// One row of the parameterised failure table.
struct FailureCase
{
    // Becomes the gtest name of the case through the naming lambda, so it must be a valid test
    // name.
    const char *title;
    const char *body; // of the top-level description "top"
    // Names the catch branch that must be reached.
    Thrown thrown;
    const char *message; // nullptr: the library's own text
};

// Adds the FailureCase parameter to the connectivity fixture.
class ElementFailure : public ElementFromConnectivity,
                       public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ElementFailure, StopsTheBuildWithItsMessage)
{
    // Shared descriptions for the cases. leaf offers a two-bit q for the connection cases. loop
    // merges itself with count 1 and never ends. nest adds itself as a sub-block with count 1, so
    // it never ends either.
    provide(
        "leaf", 1,
        description("leaf", "<Port name=\"q\" width=\"2\" type=\"DIGITAL\" direction=\"INPUT\"/>"));
    provide("loop", 1, description("loop", "<Include refName=\"loop\" refVer=\"1\" count=\"1\"/>"));
    provide("nest", 1,
            description("nest",
                        "<Port name=\"p\" width=\"1\" type=\"DIGITAL\" direction=\"INPUT\"/>"
                        "<Include refName=\"nest\" refVer=\"1\" subBlock=\"true\" "
                        "count=\"1\"/>"));
    const auto top = description("top", GetParam().body);
    // The builder exception is caught ahead of std::runtime_error. The first handler that matches
    // decides which Thrown the case must declare.
    try {
        build(*top);
        ADD_FAILURE() << "built";
    } catch (const KvFitChipBuilderException &e) {
        EXPECT_EQ(GetParam().thrown, Thrown::Builder);
        // Every Builder case supplies its exact text.
        EXPECT_STREQ(e.what(), GetParam().message);
    } catch (const std::out_of_range &e) {
        EXPECT_EQ(GetParam().thrown, Thrown::OutOfRange) << e.what();
        // A nullptr message checks only the exception type, leaving the library's own text
        // unchecked.
        if (GetParam().message) {
            EXPECT_STREQ(e.what(), GetParam().message);
        }
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(GetParam().thrown, Thrown::Runtime);
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// Missing wires under a mux or connection raise the builder exception. Missing wires under a
// switch or term, and a missing port, raise std::out_of_range. A width of 70000 exceeds the limit
// of 65536. Both endless self-includes, merged and nested, stop past 32 levels.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementFailure,
    ::testing::Values(
        FailureCase { "SwitchInputIsARange",
                      "<Wire name=\"w\" width=\"4\"/><Switch name=\"s\" type=\"DIGITAL\" "
                      "inputWire=\"w[1:0]\" outputWire=\"w[2]\"/>",
                      Thrown::Builder, "A switch has invalid number of wires" },
        FailureCase { "SwitchOutputIsAList",
                      "<Wire name=\"w\" width=\"4\"/><Switch name=\"s\" type=\"DIGITAL\" "
                      "inputWire=\"w[0]\" outputWire=\"w[1],w[2]\"/>",
                      Thrown::Builder, "A switch has invalid number of wires" },
        FailureCase { "MuxInputMissing",
                      "<Wire name=\"w\" width=\"1\"/><Mux name=\"m\" count=\"1\" capacity=\"1\" "
                      "type=\"DIGITAL\"><Input name=\"a\" wire=\"w[1]\"/></Mux>",
                      Thrown::Builder, "Wire 'w[1]' does not exist." },
        FailureCase { "MuxOutputMissing",
                      "<Wire name=\"w\" width=\"1\"/><Mux name=\"m\" count=\"1\" capacity=\"1\" "
                      "type=\"DIGITAL\"><Output name=\"o\" count=\"2\" wire=\"w[$idx]\"/></Mux>",
                      Thrown::Builder, "Wire 'w[1]' does not exist." },
        FailureCase { "ConnectionWireMissing",
                      "<Wire name=\"w\" width=\"1\"/><Include refName=\"leaf\" refVer=\"1\" "
                      "subBlock=\"true\" count=\"1\"><Connection wire=\"v[0]\" ref_port=\"q\" "
                      "valid=\"true\"/></Include>",
                      Thrown::Builder, "Wire 'v[0]' does not exist for port conn." },
        FailureCase { "ConnectionPastThePortsBits",
                      "<Wire name=\"w\" width=\"3\"/><Include refName=\"leaf\" refVer=\"1\" "
                      "subBlock=\"true\" count=\"1\"><Connection wire=\"w[2:0]\" ref_port=\"q\" "
                      "valid=\"true\"/></Include>",
                      Thrown::Builder,
                      "The connection of 'w[2:0]' names 3 wires, but the port 'q' of "
                      "top[0].leaf[0] has 2 bits." },
        FailureCase { "IncludeMissing", "<Include refName=\"gone\" refVer=\"3\" count=\"1\"/>",
                      Thrown::Builder, "Connectivity 'gone 3' does not exist." },
        FailureCase { "IncludeLoadedWithoutDescription",
                      "<Include refName=\"null\" refVer=\"1\" count=\"0\"/>", Thrown::Builder,
                      "Connectivity 'null 1' does not exist." },
        FailureCase { "IncludeLoadWithNeitherValueNorError",
                      "<Include refName=\"neither\" refVer=\"1\" count=\"1\"/>", Thrown::Runtime,
                      "neither value nor error" },
        FailureCase { "ExpressionError", "<Wire name=\"w\" width='`${getDeviceAttr(\"x\")}`'/>",
                      Thrown::Builder, "Unsupported function \"getDeviceAttr\"" },
        FailureCase { "WidthPastTheLimit", "<Wire name=\"w\" width=\"70000\"/>", Thrown::Builder,
                      "The count or width '70000' is 70000, more than the limit of 65536." },
        FailureCase { "SelfMergedForever", "<Include refName=\"loop\" refVer=\"1\" count=\"1\"/>",
                      Thrown::Builder,
                      "The connectivity 'loop 1' is included more than 32 levels deep." },
        FailureCase { "SelfNestedForever",
                      "<Include refName=\"nest\" refVer=\"1\" subBlock=\"true\" count=\"1\"/>",
                      Thrown::Builder,
                      "The connectivity 'nest 1' is included more than 32 levels deep." },
        FailureCase { "SwitchWireMissing",
                      "<Wire name=\"w\" width=\"1\"/><Switch name=\"s\" type=\"DIGITAL\" "
                      "inputWire=\"w[0]\" outputWire=\"w[5]\"/>",
                      Thrown::OutOfRange, "No wire named w[5]" },
        FailureCase {
            "TermWireMissing",
            "<Wire name=\"w\" width=\"1\"/><Block type=\"b\" count=\"1\"><Term name=\"t\" "
            "wire=\"w[0],w[9]\" type=\"DIGITAL\" direction=\"INPUT\"/></Block>",
            Thrown::OutOfRange, "No wire named w[9]" },
        FailureCase { "ConnectionPortMissing",
                      "<Wire name=\"w\" width=\"1\"/><Include refName=\"leaf\" refVer=\"1\" "
                      "subBlock=\"true\" count=\"1\"><Connection wire=\"w[0]\" ref_port=\"nope\" "
                      "valid=\"true\"/></Include>",
                      Thrown::OutOfRange, nullptr }),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return info.param.title; });

// Counts nest, so their product is bounded as well: past the build's budget
// the build stops instead of allocating on.
TEST_F(ElementFromConnectivity, WorkPastTheBudgetStopsTheBuild)
{
    // Two 60-bit wires need 120 resources, more than the budget of 100, so the build must throw.
    context.setWorkBudget(100);
    const auto wide =
        description("wide", "<Wire name=\"a\" width=\"60\"/><Wire name=\"b\" width=\"60\"/>");
    // Reaching ADD_FAILURE means the budget was not enforced.
    try {
        build(*wide);
        ADD_FAILURE() << "built";
    } catch (const KvFitChipBuilderException &e) {
        EXPECT_STREQ(e.what(), "The chip needs more than 100 resources and repeats.");
    }
}

} // namespace
