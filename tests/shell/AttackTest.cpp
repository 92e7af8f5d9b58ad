/*
 * Checks that an attack record gives its target planet as text whether the reply holds a number or
 * a string, and that a missing target throws.
 */
#include <gtest/gtest.h>

#include "shell/Attack.h"

namespace {

kv::JsonValue json(const char* text) { return *kv::JsonValue::parse(text); }

TEST(AttackTest, TakesTheTargetPlanetAsText)
{
    EXPECT_EQ(Attack(json(R"({"fleet_id":3,"de_pl_id":17,"forward_time":"x"})")).dePlanetId(), "17");
    EXPECT_EQ(Attack(json(R"({"de_pl_id":"4"})")).dePlanetId(), "4");
    Attack attack(json(R"({"de_pl_id":"4"})"));
    attack.setDePlanetId("9");
    EXPECT_EQ(attack.dePlanetId(), "9");
    EXPECT_THROW(Attack(json(R"({"fleet_id":3})")), kv::JsonReadError);
}

}  // namespace
