// Explosive crates: what sets one off, what a blast does to what is in reach, and the shipped crates.
#include <cmath>

#include <gmock/gmock.h>

#include "GameTestSupport.h"
#include "RagdollTestSupport.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/ItemsTnt.h"
#include "game/ragdoll/Enemy.h"

using engine::Vec2;
using game::ItemsTnt;
using gametest::GameTest;

namespace {

// A 2-unit crate whose blast area (radius 6) pushes up with a force of 50. `extra` goes into ItemsTnt,
// `explosion` replaces the explosion object; references are paths below the scene root.
std::string crateJson(const std::string& name, Vec2 at, const std::string& extra = "",
                      const std::string& explosion = R"({"name": "Explosion", "active": false, "components": [
                           {"type": "CircleCollider2D", "isTrigger": true, "radius": 6},
                           {"type": "AreaEffector2D", "enabled": false, "forceMagnitude": 50, "forceAngle": 90}]})",
                      bool refersToExplosion = true) {
    // The path starts with the crate's own name because references are resolved from the scene
    // root. With refersToExplosion false the field is left out altogether, though the child object
    // is still there.
    const std::string explosionRef =
        refersToExplosion ? R"(, "_explosion": {"ref": ")" + name + R"(/Explosion"})" : "";
    // `extra` is pasted straight after a finished field, so it must begin with a comma, as in `,
    // "pickup": true`. `explosion` must be one complete object, since it closes the list of
    // children.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
           R"(], "components": [
        {"type": "RigidBody2D", "mass": 1}, {"type": "BoxCollider2D", "size": [2, 2]},
        {"type": "SpriteRenderer", "shape": "box", "color": "#aa6633"},
        {"type": "ItemsTnt", "maxForce": 100)" +
           explosionRef + extra + R"(}],
      "children": [{"name": "Mark", "components": [{"type": "SpriteRenderer", "shape": "circle", "color": "#ffcc00"}]},
                   )" +
           explosion + "]}";
}

// Builds small yards of crates and offers shortcuts to look into them. Tests either call a crate's
// handlers directly, which gives exact inputs, or let frames run so that physics and timers do the
// work.
class Explosives : public GameTest {
  protected:
    // The smoke template has to be known before build() loads the EffectManager that refers to it.
    // Its name is what smoke() searches for.
    Explosives() { rt.templates().add("test/smoke", R"({"name": "smoke"})"); }

    // The holders, the ground (no rigid body: never struck) and `objects`; one frame starts them all.
    void build(const std::string& objects, const std::string& holders = "") {
        // `holders` is inserted in front of other components, so when it isn't empty it must end
        // with a comma. `objects` closes the list and must not.
        load(R"({"name": "Yard", "children": [
          {"name": "Holders", "components": [)" +
             holders + R"(
            {"type": "EffectManager", "_smoke": {"template": "test/smoke"}},
            {"type": "SoundManager", "_audioCry": [{"clip": "cry1"}], "_boom": {"clip": "boom"}}]},
          {"name": "Ground", "tag": "Concrete", "layer": 11, "position": [0, -1],
           "components": [{"type": "BoxCollider2D", "size": [2000, 2]}]},
          )" + objects +
             "]}");
        frames(1);
    }
    ItemsTnt& tnt(const std::string& name) { return component<ItemsTnt>(name); }
    // Follows both pointers unchecked: use it only for a crate that still exists and whose
    // Explosion child carries an effector.
    engine::AreaEffector2D& effector(const std::string& crate) {
        return *find(crate).findChild("Explosion")->get<engine::AreaEffector2D>();
    }
    // Scans the scene by name and simply answers false when nothing matches, which suits checks
    // that an object is gone.
    bool exists(const std::string& name) {
        for (auto& o : rt.scene().objects())
            if (o->name() == name) return true;
        return false;
    }
    // Collects the puffs still in the scene and skips those already marked for removal, so the
    // count is right even before the removal has been carried out.
    std::vector<engine::Object*> smoke() {
        std::vector<engine::Object*> out;
        for (auto& o : rt.scene().objects())
            if (o->name() == "smoke" && !o->removalPending()) out.push_back(o.get());
        return out;
    }
    // Runs frames until the game clock has moved on by s. The small slack keeps rounding from
    // costing an extra frame: at 60 frames a second, 0.05 s should take 3 frames, not 4. The guard
    // ends the loop if the clock stands still, as it would with a time scale of 0.
    void seconds(float s) {
        const double until = rt.time().time + s - 1e-6;
        for (int guard = 0; rt.time().time < until && guard < 100000; ++guard) frames(1);
    }
    // Hands the crate a contact made up by hand, with no collision in the physics world, so that
    // speeds exactly at the threshold can be tested. `own` is the crate's velocity, `relative` the
    // closing velocity.
    void contact(ItemsTnt& crate, Vec2 own, Vec2 relative) {
        engine::Object& ground = find("Ground");
        engine::Contact2D c;
        c.collider = crate.object().get<engine::Collider2D>();
        c.otherCollider = ground.get<engine::Collider2D>();
        c.otherObject = &ground;
        c.velocity = own;
        c.relativeVelocity = relative;
        crate.onContactBegin(c);
    }
};

// In the first case 10² and 6² + 8² both give 100, which is not above maxForce. 10.01² is about
// 100.2, so either speed alone is then enough.
TEST_F(Explosives, AContactSetsTheCrateOffOnlyAboveMaxForceInEitherSpeed) {
    struct Case {
        Vec2 own, relative;
        bool goesOff;
    };
    // maxForce is 100, compared with squared speeds.
    const Case cases[] = {
        {{10, 0}, {6, -8}, false},    // both exactly at the threshold
        {{9, 0}, {0, 9}, false},      // both below
        {{10.01f, 0}, {0, 0}, true},  // the crate's own speed just above
        {{0, 0}, {0, -10.01f}, true}, // the closing speed just above, the crate at rest
    };
    std::string crates;
    // Crates stand 100 apart, beyond the blast's reach of 30. Otherwise C2 going off would also
    // set off C3 before its own case is tried.
    for (int i = 0; i < 4; ++i) crates += (i ? ", " : "") + crateJson("C" + std::to_string(i), {i * 100.0f, 1});
    build(crates);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ItemsTnt& crate = tnt("C" + std::to_string(i));
        contact(crate, cases[i].own, cases[i].relative);
        EXPECT_EQ(crate._on, cases[i].goesOff);
    }
}

TEST_F(Explosives, ARestingCrateStaysWholeUntilSomethingHitsItHard) {
    build(crateJson("Hit", {0, 0.01f}) + ", " + crateJson("Nudged", {100, 0.01f}));
    // A second to settle first, so that the landing is over and anything that happens later is
    // down to the rocks.
    frames(60);
    ASSERT_FALSE(tnt("Hit")._on) << "settling on the ground";
    ASSERT_FALSE(tnt("Nudged")._on);
    // Without gravity a rock flies level and keeps its speed until it hits, so the closing speed
    // is the number passed in.
    auto rock = [](const std::string& name, float x, float speed) {
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 1], "components": [
            {"type": "RigidBody2D", "mass": 5, "gravityScale": 0, "velocity": [)" +
               std::to_string(speed) + R"(, 0]}, {"type": "CircleCollider2D", "radius": 0.5}]})";
    };
    load(rock("Fast", -4, 15), "fast.json");
    load(rock("Slow", 96, 5), "slow.json");
    // Each rock has 2.5 units to cover: 4 between centres, less 1 for half the crate and 0.5 for
    // its radius. At speed 5 that takes 30 frames and at 15 only 10, so both have hit by now.
    frames(40);
    EXPECT_TRUE(tnt("Hit")._on) << "closing at 15: 225 > 100";
    EXPECT_FALSE(tnt("Nudged")._on) << "closing at 5: 25";
}

TEST_F(Explosives, FireTouchingTheCrateSetsItOffOtherTriggersDoNot) {
    build(crateJson("Burnt", {0, 1}) + ", " + crateJson("Oiled", {100, 1}) +
          R"(, {"name": "Flames", "tag": "Fire", "components": [{"type": "BoxCollider2D", "isTrigger": true}]},
              {"name": "Slick", "tag": "Oil", "components": [{"type": "BoxCollider2D", "isTrigger": true}]})");
    // Calls the trigger handler directly with the chosen pair. The two triggers differ in their
    // tag, and the crates are 100 apart, so the burnt one cannot set off the oiled one.
    auto touch = [&](const std::string& crate, const std::string& trigger) {
        engine::Contact2D c;
        c.collider = find(crate).get<engine::Collider2D>();
        c.otherCollider = find(trigger).get<engine::Collider2D>();
        c.otherObject = &find(trigger);
        tnt(crate).onTriggerBegin(c);
    };
    touch("Oiled", "Slick");
    touch("Burnt", "Flames");
    EXPECT_TRUE(tnt("Burnt")._on);
    EXPECT_FALSE(tnt("Oiled")._on);
}

TEST_F(Explosives, ABlastHidesTheCrateShowsItsExplosionAndRemovesItAfterTwoSeconds) {
    build(crateJson("Crate", {0, 1}));
    ItemsTnt& crate = tnt("Crate");
    ASSERT_TRUE(crate._audio);
    EXPECT_EQ(crate._audio->clip.name, "boom");
    EXPECT_EQ(crate._audio->priority, 200);
    EXPECT_FALSE(crate._audio->isPlaying()) << "not on its own";
    // Gives the crate some speed to lose. If the blast didn't stop the body, the 30 frames below
    // would carry it about 1.5 units sideways and the position check would fail.
    crate._body->setVelocity({3, 4});

    crate.Boom();
    engine::Object& o = crate.object();
    EXPECT_TRUE(crate._on);
    EXPECT_FALSE(o.get<engine::BoxCollider2D>()->enabled());
    EXPECT_FALSE(o.get<engine::SpriteRenderer>()->enabled());
    EXPECT_FALSE(o.findChild("Mark")->get<engine::SpriteRenderer>()->enabled()) << "the whole look goes";
    EXPECT_TRUE(o.findChild("Explosion")->activeSelf());
    EXPECT_TRUE(crate._body->isKinematic());
    EXPECT_TRUE(crate._audio->isPlaying());
    ASSERT_EQ(smoke().size(), 1u);
    EXPECT_EQ(smoke()[0]->transform().position2(), Vec2(0, 1));

    crate.Boom();
    EXPECT_EQ(smoke().size(), 1u) << "a second Boom does nothing";
    frames(30);
    EXPECT_EQ(crate.transform().position2(), Vec2(0, 1)) << "the wreck stays where it went off";
    EXPECT_FALSE(effector("Crate").enabled()) << "nothing with a body in reach: no push at all";

    // 0.5 s have passed in the 30 frames above, so this reaches about 2.4 s after the blast, past
    // the crate's two seconds. The next wait leads to about 5.5 s, when the smoke has to be gone
    // too.
    seconds(1.9f);
    EXPECT_FALSE(exists("Crate"));
    EXPECT_FALSE(exists("Explosion"));
    EXPECT_EQ(smoke().size(), 1u) << "the smoke outlives the crate";
    seconds(3.1f);
    EXPECT_TRUE(smoke().empty());
}

TEST_F(Explosives, CratesInReachGoOffInTheSameCallEachWithItsOwnSoundAndSmoke) {
    // Near is within 30 of First, Far only of Near: the chain runs through the nested blast.
    build(crateJson("First", {0, 1}) + ", " + crateJson("Near", {25, 1}) + ", " + crateJson("Far", {50, 1}) + ", " +
          crateJson("Away", {200, 1}));
    // No frame runs between this call and the checks, so the whole chain must be done by the time
    // Boom returns. Far, 50 away from First, can only be reached through Near at 25.
    tnt("First").Boom();
    for (const char* name : {"First", "Near", "Far"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(tnt(name)._on);
        EXPECT_TRUE(tnt(name)._audio->isPlaying());
    }
    EXPECT_FALSE(tnt("Away")._on);
    std::vector<float> xs;
    for (engine::Object* puff : smoke()) xs.push_back(puff->transform().position2().x);
    using ::testing::FloatNear;
    EXPECT_THAT(xs, ::testing::UnorderedElementsAre(FloatNear(0, 0.01f), FloatNear(25, 0.01f), FloatNear(50, 0.01f)));
}

// Opposite crates are 10 apart, well within 30, so each nested blast also reaches crates that have
// already gone off. Boom has to ignore those, or the blasts would call each other without end; six
// puffs for six crates show that it does.
TEST_F(Explosives, ARingOfCratesThatAllReachEachOtherBlowsEachCrateOnce) {
    std::string ring;
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 3.14159265f / 3;
        ring += (i ? ", " : "") + crateJson("R" + std::to_string(i), {5 * std::cos(a), 8 + 5 * std::sin(a)});
    }
    build(ring);
    tnt("R3").Boom();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(tnt("R" + std::to_string(i))._on) << i;
    EXPECT_EQ(smoke().size(), 6u);
}

TEST_F(Explosives, TheBoomButtonSetsOffEveryPickupCrateAtOnce) {
    // The two pickup crates are 1000 apart, so neither blast can reach the other and each must
    // have answered the button itself. Plain is just as far from FarPickup.
    build(crateJson("Pickup", {0, 1}, R"(, "pickup": true)") + ", " +
          crateJson("FarPickup", {1000, 1}, R"(, "pickup": true)") + ", " + crateJson("Plain", {2000, 1}));
    // The button is held through the script's input source, and one frame must run before the
    // crates can notice it.
    rt.input().setHeld(engine::InputSource::Script, "Boom", true);
    frames(1);
    EXPECT_TRUE(tnt("Pickup")._on);
    EXPECT_TRUE(tnt("FarPickup")._on);
    EXPECT_FALSE(tnt("Plain")._on);
    EXPECT_EQ(smoke().size(), 2u);
}

TEST_F(Explosives, AFigurePartInReachMakesTheWholeFigureLimpOutOfReachItKeepsItsPose) {
    // Both figures stand outside the push (radius 6); only Struck is within 30.
    build(crateJson("Crate", {0, 1}) + ", " + ragdolltest::figureJson("Struck", "", "", "[20, 0]") + ", " +
              ragdolltest::figureJson("Posed", "", "", "[40, 0]"),
          R"({"type": "IGameManager"}, {"type": "GameController"},)");
    // The figures are checked straight after this call, with no frame in between. Struck is 20
    // from the crate and Posed 40, one on each side of the 30 limit.
    tnt("Crate").Boom();
    game::Enemy& struck = component<game::Enemy>("Struck");
    EXPECT_TRUE(struck.sleep);
    // Looks at the body of each part, not just the one nearest the crate: a single part in reach
    // must free the whole figure to fall under normal gravity.
    for (auto* body : struck.object().getAllInChildren<engine::RigidBody2D>()) {
        EXPECT_FALSE(body->isKinematic()) << body->object().path();
        EXPECT_EQ(body->gravityScale(), 1) << body->object().path();
    }
    game::Enemy& posed = component<game::Enemy>("Posed");
    EXPECT_FALSE(posed.sleep);
    for (auto* body : posed.object().getAllInChildren<engine::RigidBody2D>()) EXPECT_TRUE(body->isKinematic());
}

TEST_F(Explosives, WeldsInReachComeLooseExceptOnLayerNine) {
    // Makes a part welded to Post. Plank and Sign hang one unit to either side of it, both well
    // within 30 of the crate, so the layer is what decides between them.
    auto welded = [](const std::string& name, int layer, float x) {
        return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "position": [)" +
               std::to_string(x) + R"(, 3], "components": [
            {"type": "RigidBody2D"}, {"type": "BoxCollider2D"},
            {"type": "FixedJoint2D", "connectedBody": {"ref": "Post", "component": "RigidBody2D"}}]})";
    };
    build(crateJson("Crate", {0, 1}) +
          R"(, {"name": "Post", "position": [15, 3], "components": [{"type": "RigidBody2D", "isKinematic": true}]}, )" +
          welded("Plank", 0, 16) + ", " + welded("Sign", 9, 14));
    // Makes sure the weld really held before the blast; otherwise finding no joint afterwards
    // would prove nothing.
    ASSERT_TRUE(find("Plank").get<engine::FixedJoint2D>()->isJoined());
    tnt("Crate").Boom();
    // The joint is looked up only after a frame has run. On Plank the component itself must be
    // gone, not merely released.
    frames(1);
    EXPECT_EQ(find("Plank").get<engine::FixedJoint2D>(), nullptr);
    ASSERT_NE(find("Sign").get<engine::FixedJoint2D>(), nullptr);
    EXPECT_TRUE(find("Sign").get<engine::FixedJoint2D>()->isJoined());
}

TEST_F(Explosives, TheEffectorPushesForOneTenthOfASecondThenSwitchesOff) {
    // The barrels have no gravity, so a change in their upward speed comes from the effector
    // alone. Both lie 3 units from the crate, inside the push radius of 6, so two bodies are
    // struck by one blast.
    build(crateJson("Crate", {0, 1}) + R"(, {"name": "Barrel", "position": [3, 1], "components": [
        {"type": "RigidBody2D", "gravityScale": 0}, {"type": "BoxCollider2D"}]},
        {"name": "Barrel2", "position": [-3, 1], "components": [
        {"type": "RigidBody2D", "gravityScale": 0}, {"type": "BoxCollider2D"}]})");
    tnt("Crate").Boom();
    EXPECT_TRUE(effector("Crate").enabled());
    seconds(0.05f);
    EXPECT_TRUE(effector("Crate").enabled());
    // Brings the time since the blast to about 0.11 s, just past the limit, while the check before
    // it was made at about 0.05 s.
    seconds(0.06f);
    EXPECT_FALSE(effector("Crate").enabled()) << "each routine switches it off after 0.1 s";
    const float vy = component<engine::RigidBody2D>("Barrel").velocity().y;
    EXPECT_GT(vy, 1) << "pushed up (force 50 on mass 1)";
    // With the push over and no gravity, the speed must stay exactly as it was.
    frames(10);
    EXPECT_FLOAT_EQ(component<engine::RigidBody2D>("Barrel").velocity().y, vy) << "and no more";
}

TEST_F(Explosives, TheBoomsPitchFollowsTheTimeScale) {
    build(crateJson("Crate", {0, 1}));
    // The slow value comes first, so the second pass also shows that the pitch returns to 1 when
    // the time scale does.
    for (float scale : {0.35f, 1.0f}) {
        rt.time().timeScale = scale;
        frames(1);
        EXPECT_FLOAT_EQ(tnt("Crate")._audio->pitch, scale);
    }
}

TEST_F(Explosives, AMissingExplosionOrEffectorIsReportedOnceAndTheCrateStillBlows) {
    // Must exist before build(), because the errors are expected while the crates load and start.
    engine::LogCapture log;
    // Two different gaps: NoExplosion has no reference at all, while NoEffector refers to an
    // object with no effector on it or its child. Each has a sound crate 10 units away to show
    // that its blast still works, and the pairs are 1000 apart so they can't help each other.
    build(crateJson("NoExplosion", {0, 1}, "", R"({"name": "Explosion", "active": false})", false) + ", " +
          crateJson("Next", {10, 1}) + ", " +
          crateJson("NoEffector", {1000, 1}, "",
                    R"({"name": "Explosion", "active": false, "children": [{"name": "Flash"}]})") +
          ", " + crateJson("Next2", {1010, 1}));
    EXPECT_EQ(log.count("error: "), 2) << log.text();
    EXPECT_EQ(log.count("Yard/NoExplosion: ItemsTnt._explosion: "), 1) << log.text();
    EXPECT_EQ(log.count("Yard/NoEffector: ItemsTnt._explosion: "), 1) << log.text();
    EXPECT_TRUE(log.contains("(Yard/NoEffector/Explosion)")) << "names the object it looked under";

    tnt("NoExplosion").Boom();
    tnt("NoEffector").Boom();
    EXPECT_TRUE(tnt("Next")._on) << "the blast still reaches its neighbours";
    EXPECT_TRUE(tnt("Next2")._on);
    // Two incomplete crates and their two neighbours, one puff each.
    EXPECT_EQ(smoke().size(), 4u);
    seconds(2.1f);
    EXPECT_FALSE(exists("NoExplosion"));
    EXPECT_FALSE(exists("NoEffector"));
    EXPECT_EQ(log.count("error: "), 2) << "nothing more at the blast: " << log.text();
}

// The shipped crates with the shipped figures: loads clean, rests, goes off at vehicle speed, and
// throws a figure standing next to it up, not across the level.
class ShippedCrates : public Explosives {
  protected:
    void SetUp() override {
        // The figure stands 5 units from Tnt, within its blast, and about 205 from Pickup, so
        // setting off Pickup leaves both Tnt and the figure alone.
        build(R"({"template": "hazards/tnt", "name": "Tnt", "position": [0, 1.4]},
                 {"template": "hazards/tntPickup", "name": "Pickup", "position": [200, 1.4]},
                 {"template": "figures/stick1", "name": "Near", "position": [-5, 0]})",
              R"({"type": "IGameManager"}, {"type": "GameController"},)");
    }
    // As a member it is constructed before SetUp runs, so it also catches what is logged while the
    // templates load.
    engine::LogCapture log;
};

TEST_F(ShippedCrates, LoadCleanAndRestOnTheGround) {
    EXPECT_EQ(log.count("error: "), 0) << log.text();
    EXPECT_TRUE(tnt("Pickup").pickup);
    EXPECT_FALSE(tnt("Tnt").pickup);
    for (const char* name : {"Tnt", "Pickup"}) {
        engine::Object* blast = find(name).findChild("Explosion");
        ASSERT_NE(blast, nullptr) << name;
        EXPECT_FALSE(blast->activeSelf()) << name;
        EXPECT_FALSE(effector(name).enabled()) << name;
    }
    // Two seconds at rest, so a crate that went off from its own landing would show up here.
    frames(120);
    EXPECT_FALSE(tnt("Tnt")._on);
    EXPECT_FALSE(tnt("Pickup")._on);
}

TEST_F(ShippedCrates, AVehicleAtTwentySetsOneOffAndTheFigureBesideItFliesUpAndLandsNearby) {
    frames(30);
    load(R"({"name": "Car", "tag": "Vechicle", "position": [190, 1.5], "components": [
        {"type": "RigidBody2D", "mass": 14, "velocity": [20, 0]}, {"type": "BoxCollider2D", "size": [4, 1.5]}]})",
         "car.json");
    // At speed 20 the car covers up to about 13 units in 40 frames, enough for the 10 between its
    // centre and the crate's.
    frames(40);
    EXPECT_TRUE(tnt("Pickup")._on);
    EXPECT_FALSE(tnt("Tnt")._on) << "200 units away";

    engine::Object& spine = *find("Near").findChild("spine1");
    // Taken just before the blast, so height and drift are measured from where the figure stood at
    // that moment.
    const Vec2 start = spine.transform().position2();
    tnt("Tnt").Boom();
    float highest = start.y;
    // Follows the figure for three seconds and keeps its highest point, because by the end it may
    // have fallen back down. The sideways limit is checked on where it ends up.
    for (int i = 0; i < 180; ++i) {
        frames(1);
        highest = std::max(highest, spine.transform().position2().y);
    }
    EXPECT_GT(highest - start.y, 3) << "thrown visibly";
    EXPECT_LT(highest - start.y, 30);
    EXPECT_LT(std::fabs(spine.transform().position2().x - start.x), 20) << "not across the level";
}

} // namespace
