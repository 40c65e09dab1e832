/*
 * Checks that one SetColor call recolours the particle systems in splash_PSList and leaves a
 * sibling outside the list white, though all three hang under the same object.
 */
#include "game/Framework/Pool/ColoredParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

TEST(ColoredParticleSystemTest, TintsEveryListedSystemWithOneConstantColour) {
    Engine engine;
    auto* go = GameObject::Create("Splash");
    auto* effect = go->AddComponent<game::ColoredParticleSystem>();
    auto* a = GameObject::Create("a", go->transform())->AddComponent<ParticleSystem>();
    auto* b = GameObject::Create("b", go->transform())->AddComponent<ParticleSystem>();
    auto* unlisted = GameObject::Create("c", go->transform())->AddComponent<ParticleSystem>();
    // Filled beforehand so that the later emptiness check shows SetColor clearing it.
    b->randomColors = {Color::Black(), Color::White()};
    auto* gone = GameObject::Create("gone")->AddComponent<ParticleSystem>();
    effect->splash_PSList = {a, gone, b};
    // The dead entry sits between a and b, so b turning red shows that the loop carries on past
    // it.
    DestroyImmediate(gone->gameObject());

    const Color red{1, 0, 0, 1};
    effect->SetColor(red);
    EXPECT_EQ(a->startColor, red);
    EXPECT_EQ(b->startColor, red);
    EXPECT_TRUE(b->randomColors.empty()) << "the colour is constant, not picked per particle";
    EXPECT_EQ(unlisted->startColor, Color::White());
}
