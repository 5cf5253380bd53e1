// The property-dialog registry: scripted answers, "cancelled" when nobody
// registered, and scoped registrations that give the previous one back.
#include "core/DialogRegistry.h"

#include <QString>
#include <gtest/gtest.h>

namespace {
// Request types local to this test. Handlers are found by the request's type, so these two never
// share a handler.
struct TFakeRequest {
    int value = 0;
};
struct TOtherRequest {
    QString text;
};
} // namespace

TEST(DialogRegistry, UnregisteredDialogsAnswerCancelled)
{
    TFakeRequest r{3};
    EXPECT_FALSE(DialogRegistry::IsRegistered<TFakeRequest>());
    // With no handler, Run returns false and leaves the request untouched, as the value 3 shows.
    EXPECT_FALSE(DialogRegistry::Run(r));
    EXPECT_EQ(r.value, 3);
}

TEST(DialogRegistry, HandlersEditTheRequestOfTheirType)
{
    {
        TScopedDialog<TFakeRequest> outer([](TFakeRequest &r) {
            r.value = 10;
            return true;
        });
        {
            // The inner registration shadows the outer one while it is in scope. Its false return
            // comes back from Run even though it edited the request.
            TScopedDialog<TFakeRequest> inner([](TFakeRequest &r) {
                r.value = 20;
                return false;
            });
            TFakeRequest r;
            EXPECT_FALSE(DialogRegistry::Run(r));
            EXPECT_EQ(r.value, 20);
            TOtherRequest o{QStringLiteral("x")};
            EXPECT_FALSE(DialogRegistry::Run(o)); // another type: nobody
        }
        // Once inner is destroyed, the outer handler answers again.
        TFakeRequest r;
        EXPECT_TRUE(DialogRegistry::Run(r));
        EXPECT_EQ(r.value, 10);
    }
    // Destroying the last scoped registration leaves nothing registered.
    EXPECT_FALSE(DialogRegistry::IsRegistered<TFakeRequest>());
}

TEST(DialogRegistry, AHandlerMayReplaceItselfWhileRunning)
{
    DialogRegistry::Register<TFakeRequest>([](TFakeRequest &r) {
        // Unregistering from inside the handler must not break the running call: the edit and the
        // true result still arrive.
        DialogRegistry::Unregister<TFakeRequest>();
        r.value = 5;
        return true;
    });
    TFakeRequest r;
    EXPECT_TRUE(DialogRegistry::Run(r));
    EXPECT_EQ(r.value, 5);
    EXPECT_FALSE(DialogRegistry::IsRegistered<TFakeRequest>());
}
