/*
 * Runs the generated scanner, and optionally the generated parser, over one expression text to
 * build a syntax tree or to list its tokens. A nested Session object prepares the driver's shared
 * fields for one run. It resets the location, string buffer, result and paren depth, points the
 * scanner's input at a read-only buffer over the text's Latin-1 bytes, and creates the scanner.
 * Its destructor destroys the scanner and frees any blocks the scanner left behind. Both parse and
 * tokenize keep a Session alive for their whole run, so cleanup also happens when the parser
 * throws.
 */
#include "KvExprParseDriver.h"

#include "KvExprTypeMgr.h"

#include <QBuffer>

#include <cstdlib>
#include <stdexcept>

// The generated scanner (KvExprScanner.ll).
int kvexprlex_init_extra(orvo::config_toolkit::expressions::parser::KvExprParseDriver *driver,
                         void **scanner);
int kvexprlex_destroy(void *scanner);
orvo::config_toolkit::expressions::parser::KvExprParser::symbol_type
kvexprlex(orvo::config_toolkit::expressions::parser::KvExprParseDriver &drv, void *scanner);

namespace orvo {
namespace config_toolkit {
namespace expressions {
namespace parser {

// The parser passes only the driver, so this reads the scanner handle stored in it; it is valid
// only while a Session holds a live scanner.
KvExprParser::symbol_type yylex(KvExprParseDriver &drv) { return kvexprlex(drv, drv.scanner); }

// Binds a fresh scanner to the Latin-1 bytes of one text for the length of a
// parse, and releases both on every way out.
class KvExprParseDriver::Session
{
public:
    // Every run starts from an empty location, string buffer and result, so a driver reused after
    // a failed parse carries nothing over.
    Session(KvExprParseDriver &drv, const QString &text) : m_drv(drv), m_bytes(text.toLatin1())
    {
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_drv.location = KvExprParser::location_type();
        m_drv.stringBuffer.clear();
        m_drv.result.reset();
        m_drv.parenDepth = 0;
        m_drv.input = &m_buffer;
        // If this throws, the destructor does not run, so the handle and input are cleared here
        // instead of there.
        if (kvexprlex_init_extra(&m_drv, &m_drv.scanner) != 0) {
            m_drv.scanner = nullptr;
            m_drv.input = nullptr;
            throw std::runtime_error("expression scanner: out of dynamic memory in yylex_init()");
        }
    }

    ~Session()
    {
        // Runs on normal return and while an exception from the parser or scanner unwinds through
        // parse or tokenize.
        kvexprlex_destroy(m_drv.scanner);
        m_drv.scanner = nullptr;
        // What an interrupted scanner still held.
        for (void *block : m_drv.scannerBlocks)
            std::free(block);
        m_drv.scannerBlocks.clear();
        m_drv.input = nullptr;
        m_buffer.close();
    }

private:
    KvExprParseDriver &m_drv;
    // m_buffer reads from m_bytes and is declared after it, so it is destroyed first and never
    // outlives the bytes.
    QByteArray m_bytes;
    QBuffer m_buffer;
};

KvExprParseDriver::KvExprParseDriver(const KvExprTypeMgr &typeMgr) : typeMgr(&typeMgr) { }

KvExprParseDriver::~KvExprParseDriver() = default;

std::unique_ptr<IKvExprAstNode> KvExprParseDriver::parse(const QString &text)
{
    Session session(*this, text);
    KvExprParser parser(*this);
    parser.parse();
    // The grammar's actions leave the tree in the driver; moving it out leaves the driver's result
    // empty for the next run.
    return std::move(result);
}

std::vector<KvExprToken> KvExprParseDriver::tokenize(const QString &text)
{
    using Kind = KvExprParser::symbol_kind;
    // Calls the scanner directly, without the parser, one token per loop turn.
    Session session(*this, text);
    std::vector<KvExprToken> tokens;
    for (;;) {
        KvExprParser::symbol_type token = yylex(*this);
        const Kind::symbol_kind_type kind = token.kind();
        KvExprToken out;
        out.name = QString::fromStdString(KvExprParser::symbol_name(kind));
        switch (kind) {
        case Kind::S_INTEGER:
        case Kind::S_FLOAT:
        case Kind::S_IDENT:
        case Kind::S_EXT_IDENT:
        case Kind::S_QSTRING:
        case Kind::S_BADTOKEN: {
            // Only the kinds listed above carry a string semantic value, so this case list must
            // match the grammar's declarations.
            const std::string &bytes = token.value.as<std::string>();
            out.text = QByteArray(bytes.data(), int(bytes.size()));
            break;
        }
        default:
            break;
        }
        // The end-of-input token is stored before the loop stops, so the list always ends with it.
        tokens.push_back(out);
        if (kind == Kind::S_YYEOF)
            return tokens;
    }
}

} // namespace parser
} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
