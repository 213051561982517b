#pragma once

#include "palpix/codegen/KvRegGroup.h"
#include "palpix/codegen/KvRegister.h"

#include <functional>
#include <memory>

namespace kvtest {

// A register group whose items a test describes with a builder; the builder
// runs where a concrete structure would create its members.
class KvRegTestGroup : public orvo::palpix::KvRegGroup
{
public:
    using Builder = std::function<void(KvRegTestGroup &)>;

    explicit KvRegTestGroup(Builder builder, const QString &name = QString())
        : KvRegGroup(nullptr), m_builder(std::move(builder))
    {
        setName(name);
        initialize();
    }

    void populate() override { m_builder(*this); }

    orvo::palpix::KvRegister *addRegister(int byteSize, const QString &name,
                                          orvo::palpix::common::KvProperty *property = nullptr)
    {
        return addItem(std::make_unique<orvo::palpix::KvRegister>(property, byteSize, name));
    }

private:
    Builder m_builder;
};

} // namespace kvtest
