#include "config_toolkit/schematic/KvSchematicText.h"

namespace orvo::config_toolkit::schematic {

std::string asciiLower(std::string text)
{
    // Other bytes, UTF-8 sequences among them, stay as they are (and never
    // reach tolower as negative chars).
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

QString asciiLower(const QString &text)
{
    QString lowered = text;
    for (QChar &c : lowered) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    }
    return lowered;
}

} // namespace orvo::config_toolkit::schematic
