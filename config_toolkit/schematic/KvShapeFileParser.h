#pragma once

#include "config_toolkit/schematic/KvSchematicContent.h"
#include "config_toolkit/schematic/KvShapeDescriptor.h"

#include <QHash> // std::hash<QString>
#include <QString>
#include <QXmlStreamAttributes>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvo::config_toolkit::schematic {

// The working state of one reading of a shape file, fed token by token by
// the reader's loop. Used by the shape file reader only.
class KvShapeFileParser
{
public:
    KvShapeFileParser(const std::unordered_map<std::string, std::string> &instanceNames,
                      const std::unordered_map<std::string, std::string> &toolTips);

    void startElement(const QString &name, const QXmlStreamAttributes &attributes);
    // A shape element whose factory needs a point it does not have throws
    // std::out_of_range.
    void endElement(const QString &name);
    void characters(const QString &text);
    void endDocument();

    // Hands over what was read, in the order made (sorted once the document
    // ended).
    KvSchematicContent takeContent();

    std::unordered_map<QString, QString> instanceNames;
    std::unordered_map<QString, QString> toolTips;
    std::vector<KvSchematicComponent> components;
    std::vector<KvSchematicWire> wires;
    std::vector<std::unique_ptr<KvShape>> shapes;
    std::unordered_map<std::string, KvShape *> shapesById;
    std::vector<KvShapeDescriptor> elementStack;
    std::vector<std::vector<std::string>> instanceStack;
    int nextId = 0;
    bool inText = false;
    bool inTags = false;
    double minX;
    double minY;

private:
    bool applyProperty(const QString &name, const QXmlStreamAttributes &attributes);
    bool beginTextOrTags(const QString &name);
    void beginShape(const QString &name, const QXmlStreamAttributes &attributes);
    void finishInstance(KvShapeDescriptor &descriptor);
    void finishWire(KvShapeDescriptor &descriptor, const std::string &lineId);
    QString takeId();
    KvShapeDescriptor *innermost();
};

} // namespace orvo::config_toolkit::schematic
