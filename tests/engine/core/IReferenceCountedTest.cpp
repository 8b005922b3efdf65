#include "engine/core/IAttributeExchangingObject.h"
#include "engine/core/IReferenceCounted.h"

#include <gtest/gtest.h>

namespace {

class ITestA : public virtual tarn::IReferenceCounted
{
};

class ITestB : public virtual tarn::IReferenceCounted
{
};

// Counts destructions so a test can see exactly when and how often an object dies.
class CTwoInterfaces : public ITestA, public ITestB
{
public:
    explicit CTwoInterfaces(int& destroyed) : Destroyed(destroyed) {}
    ~CTwoInterfaces() override { ++Destroyed; }

private:
    int& Destroyed;
};

TEST(ReferenceCounted, NewObjectHasOneReferenceAndOneDropDestroysIt)
{
    int destroyed = 0;
    auto* object = new CTwoInterfaces(destroyed);
    EXPECT_EQ(object->getReferenceCount(), 1);
    EXPECT_EQ(object->getDebugName(), nullptr);

    object->grab();
    EXPECT_FALSE(object->drop());
    EXPECT_EQ(destroyed, 0);

    EXPECT_TRUE(object->drop());
    EXPECT_EQ(destroyed, 1);
}

TEST(ReferenceCounted, TwoInterfacesShareOneCounter)
{
    int destroyed = 0;
    auto* object = new CTwoInterfaces(destroyed);
    ITestA* a = object;
    ITestB* b = object;

    a->grab();
    EXPECT_EQ(b->getReferenceCount(), 2);
    EXPECT_FALSE(b->drop());
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(a->drop());
    EXPECT_EQ(destroyed, 1);
}

TEST(ReferenceCounted, AttributeExchangeDefaultsDoNothing)
{
    auto* object = new tarn::io::IAttributeExchangingObject();
    object->serializeAttributes(nullptr);
    object->deserializeAttributes(nullptr, nullptr);
    EXPECT_TRUE(object->drop());
}

} // namespace
