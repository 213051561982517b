#pragma once

// The parse driver of the generated parser. Include only from the
// expressions library and its tests: it pulls in the generated parser header.

#include "KvExprParser.hpp"

#include "config_toolkit/expressions/IKvExprAstNode.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class QIODevice;

namespace orvo {
namespace config_toolkit {
namespace expressions {

class KvExprTypeMgr;

namespace parser {

// One token as the scanner cut it: its name in parser messages and its text
// (only for the kinds that carry one).
struct KvExprToken
{
    QString name;
    QByteArray text;
};

// State of one parse: what the scanner and the grammar's actions share.
class KvExprParseDriver
{
public:
    explicit KvExprParseDriver(const KvExprTypeMgr &typeMgr);
    ~KvExprParseDriver();

    // Parses one expression text (converted to Latin-1). Throws
    // KvExprParser::syntax_error, or std::runtime_error for scanner failures
    // (read errors, exhausted memory).
    std::unique_ptr<IKvExprAstNode> parse(const QString &text);

    // The token sequence of a text, up to and including the end of input.
    std::vector<KvExprToken> tokenize(const QString &text);

    // What the grammar's actions use.
    KvExprParser::location_type location;
    std::string stringBuffer;
    std::unique_ptr<IKvExprAstNode> result;
    const KvExprTypeMgr *typeMgr;

    // Scanner state, per parse rather than process-wide, so that parses need
    // not be serialised for the scanner's sake.
    QIODevice *input = nullptr;
    void *scanner = nullptr;
    int parenDepth = 0;
    // Blocks the scanner holds (see KvExprScanner.ll).
    std::unordered_set<void *> scannerBlocks;

    // Test hook: when not negative, the scanner's allocations fail once this
    // many bytes have been allocated in the process (shows that exhausted
    // memory ends the parse with an exception, not the process).
    static void setScannerAllocationBudget(long long bytes);

private:
    class Session;
};

} // namespace parser
} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
