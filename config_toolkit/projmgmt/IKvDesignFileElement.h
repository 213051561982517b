#pragma once

#include <QString>

#include <boost/noncopyable.hpp>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

// One section of a design file. `readXml` starts on the section's start
// element and leaves the reader on its end element; reading errors are
// raised on the reader (or thrown) for the document to report.
class IKvDesignFileElement : private boost::noncopyable
{
public:
    virtual ~IKvDesignFileElement() = default;
    virtual QString elementName() const = 0;
    virtual void readXml(QXmlStreamReader &reader, int fileVersion) = 0;
    virtual void writeXml(QXmlStreamWriter &writer) = 0;
    virtual bool isModified() const = 0;

protected:
    bool m_modified = false;
};

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo

#include <QObject>
Q_DECLARE_INTERFACE(orvo::config_toolkit::projmgmt::IKvDesignFileElement, "IKvDesignFileElement")
