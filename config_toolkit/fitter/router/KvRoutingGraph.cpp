/*
 * Builds the routing graph from a chip element tree. Every wire, switch, multiplexer and port bit
 * becomes a node, and edges come from attachments, switches and multiplexers. Elements are built
 * children first, so that a parent's attachments, switches and multiplexers find the nodes of its
 * children's wires. mergeConnectedResources then joins nodes linked by non-physical resources into
 * sets with one representative each, whose use and cost stand for the whole set. layOut copies
 * flags and edges into flat per-node rows that adjacency reads, while neighbours reads the edge
 * maps directly. Search tables are lent out through one atomic spare slot, so concurrent searches
 * never share them.
 */
#include "KvRoutingGraph.h"

#include "KvRoutingSearchTables.h"

#include <QSet>
#include <QStringLiteral>

#include <map>
#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace router {

using fitlib::KvChipElementSpec;
using fitlib::KvFitChipPort;
using fitlib::KvFitChipRoutingResource;
using fitlib::KvFitChipWire;

namespace {

KvRoutingNode *routingGraphNodeOf(
    const std::unordered_map<const KvFitChipRoutingResource *, KvRoutingNode *> &nodeOf,
    const KvFitChipRoutingResource *resource)
{
    // at() throws std::out_of_range when a resource has no node yet, which fails the build.
    return nodeOf.at(resource);
}

QString routingGraphNodeName(const char *prefix, const QString &element, const QString &name)
{
    // For example, "w:" with element "top" and name "net" gives "w:top.net". Port nodes pass an
    // empty element, so their names start with "p:.".
    return QLatin1String(prefix) + element + QLatin1Char('.') + name;
}

// "name[index]" of a port bit's last location part: the name of the inner
// wire that carries the bit inside its element.
QString routingGraphBitWireName(const KvFitChipPort &bit)
{
    const auto &location = bit.portLocation();
    if (location.isEmpty())
        return QString();
    // For example, a last part named "data" with index 4 gives "data[4]".
    return QStringLiteral("%1[%2]").arg(location.names().back()).arg(location.indices().back());
}

bool routingGraphIsWire(const KvRoutingNode *node)
{
    return node->resource && dynamic_cast<const KvFitChipWire *>(node->resource);
}

int routingGraphPartCount(const QString &text)
{
    // For example, "a.b.c" has 3 parts and an empty name has 0.
    return text.isEmpty() ? 0 : text.count(QLatin1Char('.')) + 1;
}

// The order that picks a group's representative: wires first, then the
// shorter location, then the name.
bool routingGraphRepresentsBetter(const KvRoutingNode *a, const KvRoutingNode *b)
{
    const bool aWire = routingGraphIsWire(a);
    // When either node lacks a resource, a wins only if it is a wire. A node without a resource
    // can therefore never win, and a non-wire never beats a node without a resource.
    if (!a->resource || !b->resource)
        return aWire;
    const bool bWire = routingGraphIsWire(b);
    if (aWire != bWire)
        return aWire;
    const QString &aName = a->resource->fullName();
    const QString &bName = b->resource->fullName();
    const int aParts = routingGraphPartCount(aName);
    const int bParts = routingGraphPartCount(bName);
    // For example, "top.x" (2 parts) beats "top.sub.x" (3 parts) before names are compared.
    if (aParts != bParts)
        return aParts < bParts;
    return aName < bName;
}

// The number of nodes the element and its descendants will get.
size_t routingGraphResourceCount(const KvChipElementSpec &element)
{
    // Counts the same items buildHierarchy makes nodes for: wires, switches, multiplexers and
    // every port bit. It is used only to size the tables.
    size_t count = element.wires.size() + element.switches.size() + element.muxes.size();
    for (const auto &entry : element.ports)
        count += entry.second.size();
    for (const auto &child : element.children)
        count += routingGraphResourceCount(*child);
    return count;
}

} // namespace

KvRoutingGraph::KvRoutingGraph(const QString &name_) : name(name_) { }

KvRoutingGraph::KvRoutingGraph(const KvChipElementSpec &root) : name(root.name)
{
    // Sized once, so that large chips do not grow the node table and rehash
    // the resource index again and again.
    const size_t count = routingGraphResourceCount(root);
    nodes.reserve(count);
    nodeOf.reserve(count);
    // Merging must come after the whole hierarchy is built, since it reads every edge.
    buildHierarchy(root);
    mergeConnectedResources();
}

// Frees whatever tables are left in the spare slot.
KvRoutingGraph::~KvRoutingGraph() { delete m_spareTables.load(); }

KvRoutingNode *KvRoutingGraph::addNode(const QString &nodeName,
                                       const KvFitChipRoutingResource *resource, double baseCost,
                                       int capacity)
{
    // Numbers must stay below kNoNode, which marks "no node".
    if (nodes.size() >= std::size_t(kNoNode))
        throw std::length_error("Routing graph has too many nodes");
    nodes.push_back(std::make_unique<KvRoutingNode>(nodeName, resource, baseCost, capacity));
    KvRoutingNode *node = nodes.back().get();
    node->index = KvNodeIndex(nodes.size() - 1);
    nodeOf[resource] = node;
    return node;
}

void KvRoutingGraph::addEdge(KvRoutingNode *a, KvRoutingNode *b, int kind,
                             KvRoutingEdgeMap &edgeClass)
{
    KvRoutingEdge edge;
    switch (kind) {
    // Kind 0 makes an edge directed from b to a, kind 1 one directed from a to b, and kind 2 an
    // undirected edge. Any other value adds no edge.
    case 0:
        edge = { b, a, true };
        break;
    case 1:
        edge = { a, b, true };
        break;
    case 2:
        edge = { a, b, false };
        break;
    default:
        return;
    }
    edges.push_back(std::make_unique<KvRoutingEdge>(edge));
    KvRoutingEdge *stored = edges.back().get();
    // Each edge is listed under both of its ends, so code walking a node's list must check which
    // end is the node.
    edgeClass[stored->first].push_back(stored);
    edgeClass[stored->second].push_back(stored);
}

void KvRoutingGraph::buildHierarchy(const KvChipElementSpec &element)
{
    // Children first, so that their wire nodes exist before this element looks them up by resource
    // below.
    for (const auto &child : element.children)
        buildHierarchy(*child);

    const QString &elementName = element.name;
    // Keyed by full node name, to find a port bit's inner wire below.
    std::map<QString, KvRoutingNode *> wireTable;
    // Names of wires touched by an attachment, switch or multiplexer; it decides whether a port
    // list gets inner edges.
    QSet<QString> attached;

    for (const auto &wire : element.wires) {
        KvRoutingNode *node =
            addNode(routingGraphNodeName("w:", elementName, wire->name()), wire.get(), 1.0, 1);
        wireTable[node->name] = node;
    }

    for (const auto &entry : element.attachments) {
        KvRoutingNode *wireNode = routingGraphNodeOf(nodeOf, entry.first);
        for (const KvFitChipPort *port : entry.second)
            addEdge(routingGraphNodeOf(nodeOf, port), wireNode, int(port->direction()), fixedEdges);
        attached.insert(entry.first->name());
    }

    for (const auto &sw : element.switches) {
        KvRoutingNode *node =
            addNode(routingGraphNodeName("s:", elementName, sw->name()), sw.get(), 50.0, 1);
        // A switch costs 50 against a wire's 1.0 and connects both of its wires with undirected
        // edges.
        addEdge(node, routingGraphNodeOf(nodeOf, sw->inputWire()), 2, fixedEdges);
        addEdge(node, routingGraphNodeOf(nodeOf, sw->outputWire()), 2, fixedEdges);
        attached.insert(sw->inputWire()->name());
        attached.insert(sw->outputWire()->name());
    }

    for (const auto &mux : element.muxes) {
        KvRoutingNode *node = addNode(routingGraphNodeName("m:", elementName, mux->name()),
                                      mux.get(), 50.0, mux->capacity());
        // A directional multiplexer gets edges from its input wires into it and from it into its
        // outputs. A two-way multiplexer gets undirected edges kept in separate input and output
        // classes, and the search picks a side by how the path entered.
        if (mux->directional()) {
            for (const KvFitChipWire *input : mux->inputs())
                addEdge(node, routingGraphNodeOf(nodeOf, input), 0, fixedEdges);
            for (const KvFitChipWire *output : mux->outputs())
                addEdge(node, routingGraphNodeOf(nodeOf, output), 1, fixedEdges);
        } else {
            // An input that is no wire of the element or of its children
            // fails the build like a missing output does.
            for (const KvFitChipWire *input : mux->inputs())
                addEdge(node, routingGraphNodeOf(nodeOf, input), 2, muxInputEdges);
            for (const KvFitChipWire *output : mux->outputs())
                addEdge(node, routingGraphNodeOf(nodeOf, output), 2, muxOutputEdges);
            twoWayMuxes.insert(node);
        }
        for (const KvFitChipWire *input : mux->inputs())
            attached.insert(input->name());
        for (const KvFitChipWire *output : mux->outputs())
            attached.insert(output->name());
    }

    // A leaf element has no wires, switches, multiplexers or children; its port bits always become
    // terminals.
    const bool leaf = element.wires.empty() && element.switches.empty() && element.muxes.empty()
        && element.children.empty();
    for (const auto &entry : element.ports) {
        bool matches = false;
        // A port list matches when any one of its bits names an attached wire. Then every bit gets
        // an inner edge, so wireTable.at throws std::out_of_range if some bit has no wire of that
        // name in this element.
        if (!leaf) {
            for (const auto &bit : entry.second) {
                if (attached.contains(routingGraphBitWireName(*bit))) {
                    matches = true;
                    break;
                }
            }
        }
        for (const auto &bit : entry.second) {
            KvRoutingNode *node =
                addNode(routingGraphNodeName("p:", QString(), bit->name()), bit.get(), 50.0, 1);
            if (matches) {
                // Inside its element an input port drives the inner wire of
                // its name and an output port is driven by it.
                KvRoutingNode *wireNode = wireTable.at(
                    routingGraphNodeName("w:", elementName, routingGraphBitWireName(*bit)));
                addEdge(wireNode, node, int(bit->direction()), fixedEdges);
            } else {
                // Port bits without an inner wire are recorded as terminal ports.
                terminalPorts.insert(bit.get());
            }
        }
    }
}

void KvRoutingGraph::mergeConnectedResources()
{
    // Union-find over node indices, with path compression in find and union by rank below.
    std::vector<size_t> parent(nodes.size());
    std::vector<int> rank(nodes.size(), 0);
    for (size_t i = 0; i < nodes.size(); ++i)
        parent[i] = i;
    auto find = [&parent](size_t i) {
        size_t root = i;
        while (parent[root] != root)
            root = parent[root];
        while (parent[i] != root) {
            const size_t next = parent[i];
            parent[i] = root;
            i = next;
        }
        return root;
    };
    // Only resources that are not physical merge, and an edge joins its ends only when both
    // qualify. An end without a resource never merges.
    auto fixed = [](const KvRoutingNode *node) {
        return node->resource && !node->resource->isPhysical();
    };

    for (const auto &edge : edges) {
        if (!fixed(edge->first) || !fixed(edge->second))
            continue;
        const size_t a = find(edge->first->index);
        const size_t b = find(edge->second->index);
        if (a == b)
            continue;
        if (rank[a] < rank[b]) {
            parent[a] = b;
        } else if (rank[b] < rank[a]) {
            parent[b] = a;
        } else {
            parent[a] = b;
            ++rank[b];
        }
    }

    // Members in creation order, so that the scan below is deterministic.
    std::vector<KvRoutingNode *> best(nodes.size(), nullptr);
    // Each set's best member under routingGraphRepresentsBetter; on ties the earlier-created node
    // stays.
    for (size_t i = 0; i < nodes.size(); ++i) {
        KvRoutingNode *node = nodes[i].get();
        KvRoutingNode *&current = best[find(i)];
        if (!current || routingGraphRepresentsBetter(node, current))
            current = node;
    }
    // Every node, the representative itself included, points to its set's best member.
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->setRepresentative(best[find(i)]);
    // The layout stores representative indices, so it must come after the merge.
    layOut();
}

void KvRoutingGraph::layOut()
{
    // One more entry than there are nodes: the last one holds only the end of the final node's
    // rows.
    m_layout.assign(nodes.size() + 1, LaidOutNode {});
    m_rows.clear();
    // Each edge appears in the rows of both of its ends, hence twice the edge count.
    m_rows.reserve(2 * edges.size());
    const auto append = [this](const KvRoutingEdgeList &list) {
        for (const KvRoutingEdge *edge : list)
            m_rows.push_back({ edge->first->index, edge->second->index, edge->directed });
    };
    for (size_t i = 0; i < nodes.size(); ++i) {
        const KvRoutingNode *node = nodes[i].get();
        LaidOutNode &laidOut = m_layout[i];
        laidOut.representative = node->representative->index;
        laidOut.flags = std::uint8_t((node->isAvailable() ? kAvailable : 0)
                                     | (twoWayMuxes.count(node) ? kTwoWayMux : 0));
        // Each node's rows are three consecutive runs: fixed edges from fixedBegin, multiplexer
        // inputs from inputBegin, and multiplexer outputs from outputBegin up to the next entry's
        // fixedBegin. For example, 2 fixed, 1 input and no output edges starting at row 10 give
        // 10, 12, 13 and a next start of 13.
        laidOut.fixedBegin = std::uint32_t(m_rows.size());
        append(edgesOf(fixedEdges, node));
        laidOut.inputBegin = std::uint32_t(m_rows.size());
        append(edgesOf(muxInputEdges, node));
        laidOut.outputBegin = std::uint32_t(m_rows.size());
        append(edgesOf(muxOutputEdges, node));
    }
    m_layout.back().fixedBegin = std::uint32_t(m_rows.size());
    m_laidOutEdges = edges.size();
}

KvRoutingNode *KvRoutingGraph::findNode(const KvFitChipRoutingResource *resource) const
{
    const auto found = nodeOf.find(resource);
    if (found == nodeOf.end())
        throw std::out_of_range("invalid unordered_map<K, T> key");
    return found->second;
}

void KvRoutingGraph::disableResource(const KvFitChipRoutingResource *resource)
{
    KvRoutingNode *node = findNode(resource);
    node->setAvailable(false);
    // Once laid out, the search reads the flag from the layout; before, the
    // layout will take it from the node.
    if (size_t(node->index) + 1 < m_layout.size())
        m_layout[node->index].flags &= std::uint8_t(~kAvailable);
}

const KvRoutingEdgeList &KvRoutingGraph::edgesOf(const KvRoutingEdgeMap &map,
                                                 const KvRoutingNode *node) const
{
    const auto found = map.find(node);
    // A node with no entry gets the shared empty list.
    return found == map.end() ? m_noEdges : found->second;
}

std::vector<const KvRoutingEdgeList *>
KvRoutingGraph::neighbours(const KvRoutingNode *node, const KvRoutingNode *predecessor) const
{
    // A two-way multiplexer entered through one of its input edges offers only its outputs;
    // entered any other way, only its inputs. A path therefore cannot go from one input straight
    // to another. Every other node offers all three lists.
    std::vector<const KvRoutingEdgeList *> lists { &edgesOf(fixedEdges, node) };
    if (twoWayMuxes.count(node)) {
        const KvRoutingEdgeList &inputs = edgesOf(muxInputEdges, node);
        bool enteredByInput = false;
        for (const KvRoutingEdge *edge : inputs) {
            if ((edge->first == predecessor && edge->second == node)
                || (edge->first == node && edge->second == predecessor)) {
                enteredByInput = true;
                break;
            }
        }
        lists.push_back(enteredByInput ? &edgesOf(muxOutputEdges, node) : &inputs);
    } else {
        lists.push_back(&edgesOf(muxInputEdges, node));
        lists.push_back(&edgesOf(muxOutputEdges, node));
    }
    return lists;
}

// The same decision as neighbours, made on the laid-out rows; count tells how many ranges are
// filled.
KvRoutingNeighbourRanges KvRoutingGraph::adjacency(KvNodeIndex index, KvNodeIndex predecessor) const
{
    KvRoutingNeighbourRanges result;
    result.ranges[0] = fixedRow(index);
    const KvRoutingEdgeRange inputs = muxInputRow(index);
    if (isTwoWayMux(index)) {
        bool enteredByInput = false;
        for (const KvRoutingRowEdge &edge : inputs) {
            if ((edge.first == predecessor && edge.second == index)
                || (edge.first == index && edge.second == predecessor)) {
                enteredByInput = true;
                break;
            }
        }
        result.ranges[1] = enteredByInput ? muxOutputRow(index) : inputs;
        result.count = 2;
    } else {
        result.ranges[1] = inputs;
        result.ranges[2] = muxOutputRow(index);
        result.count = 3;
    }
    return result;
}

std::unique_ptr<KvRoutingSearchTables> KvRoutingGraph::takeSearchTables() const
{
    // The exchange empties the slot atomically, so two concurrent searches never get the same
    // tables; when the slot is empty, new tables are made.
    KvRoutingSearchTables *spare = m_spareTables.exchange(nullptr);
    return std::unique_ptr<KvRoutingSearchTables>(spare ? spare : new KvRoutingSearchTables());
}

void KvRoutingGraph::giveBackSearchTables(std::unique_ptr<KvRoutingSearchTables> tables) const
{
    // Of two searches that ran at once the later one to finish keeps its
    // tables; they are as good as the other's.
    delete m_spareTables.exchange(tables.release());
}

void KvRoutingGraph::reset()
{
    for (const auto &node : nodes)
        node->reset();
}

} // namespace router
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
