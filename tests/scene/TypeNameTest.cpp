// Class names without their namespaces, for the singleton warnings.
#include <gtest/gtest.h>

#include "scene/TypeName.h"

namespace Outer {
// Used on its own and as a template argument, because the qualifier is removed in the first case
// and kept in the second.
struct Named {};
template <class T>
struct Box {};
}  // namespace Outer

namespace SceneTest {
namespace {

// The cut falls after the last "::" outside angle brackets: "a::Outer<b::In>::Nested" leaves
// "Nested", while the "ns::" inside "Outer<ns::Arg, ...>" stays.
TEST(TypeName, QualifiersOutsideTemplateArgumentsAreRemoved) {
    struct Row {
        const char* demangled;
        const char* expected;
    };
    for (const Row& row :
         {Row{"GameController", "GameController"}, Row{"Stackrise::GameController", "GameController"},
          Row{"Stackrise::(anonymous namespace)::Probe", "Probe"},
          Row{"ns::Outer<ns::Arg, std::vector<int> >", "Outer<ns::Arg, std::vector<int> >"},
          Row{"a::Outer<b::In>::Nested", "Nested"}}) {
        EXPECT_EQ(Stackrise::StripQualifiers(row.demangled), row.expected) << row.demangled;
    }
    EXPECT_EQ(Stackrise::UnqualifiedTypeName<Outer::Named>(), "Named");
    EXPECT_EQ(Stackrise::UnqualifiedTypeName<Outer::Box<Outer::Named>>(), "Box<Outer::Named>");
}

}  // namespace
}  // namespace SceneTest
