#pragma once

#include "config_toolkit/parameters/KvConstraintTemplate.h"
#include "config_toolkit/parameters/KvParamTemplate.h"
#include "config_toolkit/parameters/KvParamTemplateBlock.h"
#include "config_toolkit/parameters/KvParamTemplateBool.h"
#include "config_toolkit/parameters/KvParamTemplateChoice.h"
#include "config_toolkit/parameters/KvParamTemplateCustom.h"
#include "config_toolkit/parameters/KvParamTemplateDoc.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateRange.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"

#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace personalities {

// Readers of the "Parameters" section of a personality template file. Each
// takes the stream reader on the start tag of its element and leaves it on
// the matching end tag. Texts are kept as written (expressions unevaluated);
// missing attributes read as empty texts and element names a reader does
// not handle are passed over: the schema has excluded them before reading.
// Repeated elements are expanded while reading; a repetition past the
// expansion limit throws xml_utils::KvXmlParseException.

// "Parameters" (or a "Repeat"): the templates in the order personalities
// keep their parameters; a "Repeat" contributes every template of index 0,
// then every template of index 1, and so on.
std::vector<std::unique_ptr<parameters::KvParamTemplate>>
readPersonalityParameters(QXmlStreamReader &reader);

std::unique_ptr<parameters::KvParamTemplateBool> readParamBool(QXmlStreamReader &reader);
std::unique_ptr<parameters::KvParamTemplateString> readParamString(QXmlStreamReader &reader);
std::unique_ptr<parameters::KvParamTemplateRange> readParamRange(QXmlStreamReader &reader);
std::unique_ptr<parameters::KvParamTemplateDoc> readParamDoc(QXmlStreamReader &reader);
std::unique_ptr<parameters::KvParamTemplateChoice> readParamChoice(QXmlStreamReader &reader);
std::unique_ptr<parameters::KvParamTemplateCustom> readParamCustom(QXmlStreamReader &reader);
std::unique_ptr<parameters::KvParamTemplateSignal> readParamSignal(QXmlStreamReader &reader);
std::unique_ptr<parameters::KvParamTemplateBlock> readParamBlock(QXmlStreamReader &reader);
std::unique_ptr<parameters::KvParamTemplateMux> readParamMux(QXmlStreamReader &reader);

// One "Constraint" of a signal or block parameter.
validation::KvConstraintTemplate readParamConstraint(QXmlStreamReader &reader);

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
