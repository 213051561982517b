#pragma once

#include "config_toolkit/KvError.h"

#include <QString>

#include <memory>

class QFileDevice;
class QIODevice;

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

// An XSD schema from a file or a resource path (":/..."), loaded once at
// construction. A schema that could not be loaded is reported when used.
class KvXmlSchema
{
public:
    explicit KvXmlSchema(const QString &path);
    KvXmlSchema(KvXmlSchema &&other) noexcept;
    KvXmlSchema &operator=(KvXmlSchema &&other) noexcept;
    KvXmlSchema(const KvXmlSchema &) = delete;
    KvXmlSchema &operator=(const KvXmlSchema &) = delete;
    virtual ~KvXmlSchema();

    const QString &path() const;
    bool isLoaded() const;

    // Validates what the open device delivers; `name` stands for the document
    // in messages.
    KvError validate(QIODevice &device, const QString &name) const;
    KvError validateFile(const QString &filePath) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

KvError validateXmlFile(const QString &filePath, const QString &schemaPath);
KvError validateXmlDevice(QFileDevice &file, const QString &schemaPath);

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
