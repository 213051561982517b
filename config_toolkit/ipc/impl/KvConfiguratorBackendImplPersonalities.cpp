#include "KvConfiguratorBackendImpl.h"

#include "KvBackendResults.h"

namespace orvo {
namespace config_toolkit {
namespace ipc {
namespace impl {

// Placeholder bodies: every operation answers as with no design open.

void KvConfiguratorBackendImpl::getPersonalityLocations(std::set<std::string> &,
                                                        const std::string &)
{ }

void KvConfiguratorBackendImpl::getAvailableTemplates(std::vector<ipc::KvPersonalityTemplate> &,
                                                      const std::string &, const std::string &)
{ }

void KvConfiguratorBackendImpl::getDefaultName(std::string &, const std::string &,
                                               const std::string &)
{ }

void KvConfiguratorBackendImpl::updatePersonality(ipc::KvPersonalityResult &_return,
                                                  const std::string &, const std::string &,
                                                  const std::string &, const std::string &,
                                                  const std::map<std::string, std::string> &,
                                                  const std::string &)
{
    _return.error = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::removePersonality(ipc::KvErr &_return, const std::string &,
                                                  const std::string &)
{
    _return = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::getPersonality(ipc::KvPersonalityResult &_return,
                                               const std::string &, const std::string &)
{
    _return.error = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::getPersonalityInfo(ipc::KvPersonalityResult &_return,
                                                   const std::string &, const std::string &)
{
    _return.error = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::setParamValue(ipc::KvErr &_return, const std::string &,
                                              const std::string &, const std::string &,
                                              const std::string &)
{
    _return = noDesignFileOpenErr();
}

void KvConfiguratorBackendImpl::getConstraints(std::vector<ipc::KvConstraint> &,
                                               const std::string &, const std::string &)
{ }

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
