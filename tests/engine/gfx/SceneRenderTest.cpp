// Scenes built in code, drawn through the render system with the GL backend, read back.
#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/SkyColors.h"
#include "tests/support/alloc/AllocationCounter.h"
#include "tests/engine/gfx/GfxFixture.h"

namespace gfxtest {
namespace {

// The channels of kRed and kBlue lie far apart, so the dominance checks below still recognise them
// after shading. kGrey has equal channels and passes none of those checks.
const Color kRed(0.9f, 0.1f, 0.1f, 1.0f);
const Color kBlue(0.1f, 0.2f, 0.9f, 1.0f);
const Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);

// These helpers compare channels with each other rather than with an exact colour, because light
// scales a surface's brightness. kRed at half brightness is (0.45, 0.05, 0.05) and still clears
// the 0.15 margin by a wide gap.
bool RedDominant(const Color& c) { return c.x > c.y + 0.15f && c.x > c.z + 0.15f; }
bool GreenDominant(const Color& c) { return c.y > c.x + 0.1f && c.y > c.z + 0.1f; }
bool BlueDominant(const Color& c) { return c.z > c.x + 0.15f && c.z > c.y + 0.1f; }

// The picture is layered: sky behind, lit meshes over it, canvas on top. The samples are placed so
// that each layer is seen where nothing covers it.
TEST_F(GfxTest, SkyGroundBoxImageAndTextInOneFrame) {
  AddSky(12.0f);
  AddGround();
  AddMesh("Box", MeshKind::Box, Vec3(0.0f, 1.0f, 8.0f), Vec3(2.0f), MakeMaterial("Crate", kRed));
  AddCamera(Vec3(0.0f, 2.0f, -6.0f), Vec3(0.0f, 1.5f, 10.0f));
  GameObject& canvas = AddCanvas();
  Image& bar = AddGraphic<Image>(canvas, "Bar", Vec2(40.0f, 40.0f), Vec2(400.0f, 100.0f));
  bar.color = kRed;
  bar.fillMethod = FillMethod::Horizontal;
  bar.SetFillAmount(0.5f);
  Text& label = AddGraphic<Text>(canvas, "Label", Vec2(800.0f, 40.0f), Vec2(400.0f, 100.0f));
  label.text = "Speed 88";
  label.fontSize = 60;
  label.color = Color(1.0f);
  label.alignment = TextAnchor::MiddleCenter;

  // The size is asserted, not just expected, because the pixel positions below are worked out from
  // kW and kH and mean nothing in an image of another size.
  const gl::Image img = Frame();
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  EXPECT_TRUE(backend().Stats().camera);
  // The two renderers are the ground and the box; the sky is not counted among them. The two UI
  // items are the bar and the label, so the canvas object itself adds none.
  EXPECT_EQ(backend().Stats().meshRenderers, 2);
  EXPECT_EQ(backend().Stats().uiItems, 2);

  const Color sky = gl::SkyColors(12.0f).sky;
  // Column 320 is free of UI here: at half scale the bar spans x 20 to 220 and the label 400 to
  // 600.
  EXPECT_LT(Diff(img.At(kW / 2, 3), sky), 0.02f) << "the noon sky at the top";
  EXPECT_TRUE(GreenDominant(img.At(kW / 2, kH - 4))) << "the ground at the bottom";
  // The box is 2 m deep around z = 8, so z = 7 is the middle of the face turned to the camera.
  EXPECT_TRUE(RedDominant(At(img, ScreenOf(Vec3(0.0f, 1.0f, 7.0f))))) << "the box in front of the camera";

  const UiRect barRect = ScreenRect(bar);
  // One canvas unit is 360 / 720 = 0.5 pixel, so the bar's 400 by 100 units become 200 by 50
  // pixels.
  EXPECT_NEAR(barRect.width, 200.0f, 0.5f) << "a canvas 720 units tall on a 360-pixel screen";
  const int area = int(barRect.width) * int(barRect.height);
  // CountDiffering counts the pixels that are not red, so the red ones are the remainder: about
  // 5000 of 10000 at a fill of 0.5, give or take 300.
  const int red = area - CountDiffering(img, barRect, kRed, 0.02f);
  EXPECT_NEAR(float(red) / float(area), 0.5f, 0.03f) << "half filled";
  EXPECT_LT(Diff(At(img, Vec2(barRect.x + 10, barRect.y + 25)), kRed), 0.02f) << "filled from the left";
  // The unfilled half must let the sky through rather than be painted in some empty colour.
  EXPECT_LT(Diff(At(img, Vec2(barRect.x + 190, barRect.y + 25)), sky), 0.02f);

  const UiRect textRect = ScreenRect(label);
  EXPECT_GT(CountDiffering(img, textRect, sky, 0.3f), 100) << "glyph pixels inside the label";
  // A strip starting 2 pixels below the label and 20 high must hold no glyph pixels, which shows
  // that the text stays within its rect at the bottom.
  const UiRect belowText{textRect.x, textRect.y + textRect.height + 2, textRect.width, 20};
  EXPECT_EQ(CountDiffering(img, belowText, sky, 0.3f), 0);
}

// Left and Right hold the same material pointer, registered under the name "Paint". Other has an
// equal colour but a separate, unregistered material, so it shows whether a change leaks beyond
// the shared one.
TEST_F(GfxTest, AColourChangeOnASharedMaterialShowsOnEveryRendererUsingIt) {
  FlatLight();
  auto paint = MakeMaterial("Paint", kRed);
  AddMesh("Left", MeshKind::Box, Vec3(-2.0f, 0.0f, 6.0f), Vec3(1.5f), paint);
  AddMesh("Right", MeshKind::Box, Vec3(2.0f, 0.0f, 6.0f), Vec3(1.5f), paint);
  auto own = std::make_shared<Material>();
  own->color = kRed;
  AddMesh("Other", MeshKind::Box, Vec3(0.0f, 2.0f, 6.0f), Vec3(1.0f), own);
  AddCamera(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
  // ScreenOf reads the camera pointer that AddCamera sets, so the camera has to exist first. The
  // points lie just behind the front faces, which stand at z = 6 - 0.75 = 5.25 for the side boxes
  // and 5.5 for the upper one.
  const Vec2 left = ScreenOf(Vec3(-2.0f, 0.0f, 5.3f)), right = ScreenOf(Vec3(2.0f, 0.0f, 5.3f));
  const Vec2 other = ScreenOf(Vec3(0.0f, 2.0f, 5.6f));

  gl::Image img = Frame();
  EXPECT_TRUE(RedDominant(At(img, left)));
  EXPECT_TRUE(RedDominant(At(img, right)));

  // The change goes through the library by name, not through `paint`, so it also proves that Find
  // returns the very material the renderers hold.
  ASSERT_TRUE(RenderSystem::Get().materials().Find("Paint")->SetColor("_Color", kBlue));
  img = Frame();
  EXPECT_TRUE(BlueDominant(At(img, left)));
  EXPECT_TRUE(BlueDominant(At(img, right)));
  EXPECT_TRUE(RedDominant(At(img, other))) << "a material of its own keeps its colour";

  paint->SetColor("_TintColor", Color(1.0f, 1.0f, 1.0f, 0.0f));  // fully see-through
  img = Frame();
  EXPECT_LT(Diff(At(img, left), camera().backgroundColor), 0.02f);
}

// An object can go undrawn in three ways here: it is inactive itself, its parent is inactive, or
// only its renderer is disabled. Each is switched off and on again, with one box left shown as a
// control.
TEST_F(GfxTest, HiddenObjectsAndDisabledRenderersAreNotDrawn) {
  FlatLight();
  auto paint = MakeMaterial("Paint", kRed);
  AddCamera(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
  MeshRenderer& shown = AddMesh("Shown", MeshKind::Box, Vec3(-3.0f, 0.0f, 8.0f), Vec3(1.5f), paint);
  MeshRenderer& hidden = AddMesh("Hidden", MeshKind::Box, Vec3(-1.0f, 0.0f, 8.0f), Vec3(1.5f), paint);
  GameObject& parent = GameObject::Create("Parent");
  MeshRenderer& child = AddMesh("Child", MeshKind::Box, Vec3(1.0f, 0.0f, 8.0f), Vec3(1.5f), paint, &parent.transform());
  MeshRenderer& disabled = AddMesh("Disabled", MeshKind::Box, Vec3(3.0f, 0.0f, 8.0f), Vec3(1.5f), paint);
  const MeshRenderer* all[] = {&shown, &hidden, &child, &disabled};
  // Half the box size, 0.75, is taken off z to reach the middle of the front face. GetPosition is
  // read on each call, so the child under a parent needs no special case.
  const auto pixel = [&](const MeshRenderer& r) {
    return ScreenOf(r.transform().GetPosition() - Vec3(0.0f, 0.0f, 0.75f));
  };

  // This first frame shows that the four boxes are in view, so a missing box later cannot be
  // blamed on the camera.
  gl::Image img = Frame();
  for (const MeshRenderer* r : all) EXPECT_TRUE(RedDominant(At(img, pixel(*r)))) << r->gameObject().name;

  hidden.gameObject().SetActive(false);
  parent.SetActive(false);
  disabled.SetEnabled(false);
  img = Frame();
  EXPECT_EQ(backend().Stats().meshRenderers, 1);
  EXPECT_TRUE(RedDominant(At(img, pixel(shown))));
  for (const MeshRenderer* r : {&hidden, &child, &disabled})
    EXPECT_LT(Diff(At(img, pixel(*r)), camera().backgroundColor), 0.01f) << r->gameObject().name << " is not drawn";

  hidden.gameObject().SetActive(true);
  parent.SetActive(true);
  disabled.SetEnabled(true);
  img = Frame();
  EXPECT_EQ(backend().Stats().meshRenderers, 4);
  for (const MeshRenderer* r : all) EXPECT_TRUE(RedDominant(At(img, pixel(*r)))) << r->gameObject().name << " again";

  // Destruction is deferred, so the frame run here still has the child and removes it at its end.
  // Only the frame after it can report three renderers. `child` must not be used from here on.
  Destroy(&child.gameObject());
  engine().Frame(1.0 / 60);  // destroyed at the end of this frame
  img = Frame();
  EXPECT_EQ(backend().Stats().meshRenderers, 3);
}

// Density matters to the exponential modes. The Linear case passes 0, so its fog has to come from
// the start and end distances the test sets.
struct FogCase {
  const char* name;
  FogMode mode;
  float density;
};

// GoogleTest finds this through the parameter's namespace and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const FogCase& c, std::ostream* os) { *os << c.name; }

class FogTest : public GfxTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(FogTest, FarObjectsTakeTheFogColourNearOnesKeepTheirOwn) {
  FlatLight();
  RenderSettings::fogColor = kGrey;
  RenderSettings::fogMode = GetParam().mode;
  RenderSettings::fogDensity = GetParam().density;
  RenderSettings::fogStartDistance = 0.0f;
  RenderSettings::fogEndDistance = 250.0f;
  auto paint = MakeMaterial("Paint", kRed);
  // Front faces stand at z = 200 - 15 = 185 and 10 - 0.5 = 9.5. With linear fog from 0 to 250 m
  // that is 185 / 250 = 74% fog on the far box and about 4% on the near one. The near box sits to
  // the left so that it does not cover the far one.
  AddMesh("Far", MeshKind::Box, Vec3(0.0f, 0.0f, 200.0f), Vec3(30.0f), paint);
  AddMesh("Near", MeshKind::Box, Vec3(-3.0f, 0.0f, 10.0f), Vec3(1.0f), paint);
  AddCamera(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
  const Vec2 far = ScreenOf(Vec3(0.0f, 0.0f, 185.0f)), near = ScreenOf(Vec3(-3.0f, 0.0f, 9.5f));

  // The clear frame is the baseline: shading changes the colours, so the foggy pixels are compared
  // with what the same points showed without fog, not with kRed.
  RenderSettings::fog = false;
  gl::Image img = Frame();
  const Color farClear = At(img, far), nearClear = At(img, near);
  ASSERT_TRUE(RedDominant(farClear));

  RenderSettings::fog = true;
  img = Frame();
  const Color farFog = At(img, far), nearFog = At(img, near);
  EXPECT_LT(Diff(farFog, kGrey), Diff(farClear, kGrey) - 0.2f) << "far: towards the fog colour";
  EXPECT_LT(Diff(nearFog, nearClear), 0.1f) << "near: hardly any fog";
}

// The last argument turns each parameter into a test name suffix. GoogleTest accepts only letters,
// digits and underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Modes, FogTest,
                         ::testing::Values(FogCase{"Linear", FogMode::Linear, 0.0f},
                                           FogCase{"Exponential", FogMode::Exponential, 0.01f},
                                           FogCase{"ExponentialSquared", FogMode::ExponentialSquared, 0.01f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GfxTest, SunFromTheSkyHourOrFromADirectionalLight) {
  AddGround();
  AddCamera(Vec3(0.0f, 3.0f, 0.0f), Vec3(0.0f, 0.0f, 10.0f));
  const Vec2 ground(kW / 2.0f, kH - 10.0f);
  // The channel sum runs from 0 to 3 and measures light regardless of its tint, which changes
  // between the lamp, noon and midnight.
  const auto brightness = [](const Color& c) { return c.x + c.y + c.z; };

  GameObject& lamp = GameObject::Create("Lamp");
  Light& light = lamp.AddComponent<Light>();
  lamp.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));  // shining straight down
  const float lit = brightness(At(Frame(), ground));
  // Light from below cannot reach the upper side of the ground, so this reading is the level
  // without direct light and serves as the reference for the disabled lamp.
  lamp.transform().SetEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));  // shining up from below
  const float unlit = brightness(At(Frame(), ground));
  EXPECT_GT(lit, unlit + 0.3f) << "a light from above lights the ground";
  // The lamp is turned back to point down before the reading, so that only its being disabled can
  // explain the missing light.
  light.SetEnabled(false);
  lamp.transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
  EXPECT_NEAR(brightness(At(Frame(), ground)), unlit, 0.02f) << "a disabled light gives no light";
  EXPECT_LT(Diff(Frame().At(kW / 2, 2), camera().backgroundColor), 0.01f) << "no sky: the camera's background";

  // The lamp stays disabled from here on, so any direct light now comes from the light on the
  // sky's own object.
  Sky& sky = AddSky(12.0f);
  const float noon = brightness(At(Frame(), ground));
  // With the hour unchanged, only the sun is taken away, so the difference between the two
  // readings is the sun's share.
  sky.SetSunIntensity(0.0f);
  const float noSun = brightness(At(Frame(), ground));
  EXPECT_GT(noon, noSun + 0.3f) << "the sky's sun light";
  // Full intensity is restored first; otherwise the dark ground at hour 0 could be left over from
  // the sunless reading.
  sky.SetSunIntensity(1.0f);
  sky.SetTimeOfDay(0.0f);
  const gl::Image night = Frame();
  EXPECT_LT(Diff(night.At(kW / 2, 2), gl::SkyColors(0.0f).sky), 0.02f) << "the night sky";
  EXPECT_LT(brightness(At(night, ground)), noon - 0.3f);
}

// Switches the quality level in its Update, asking the expensive part to wait a frame.
struct QualitySwitch : Behaviour {
  // A negative level means there is nothing to do. Update resets it after one switch, so later
  // frames do not set the level again.
  int level = -1;
  void Update() override {
    if (level < 0) return;
    QualitySettings::SetQualityLevel(level, false);
    level = -1;
  }
};

TEST_F(GfxTest, ShadowsFollowTheQualityLevelInForceAndTheSunLight) {
  Sky& sky = AddSky(12.0f, LightShadows::Soft);
  AddGround();
  AddMesh("Box", MeshKind::Box, Vec3(0.0f, 1.0f, 8.0f), Vec3(2.0f), MakeMaterial("Crate", kRed));
  AddCamera(Vec3(0.0f, 3.0f, -4.0f), Vec3(0.0f, 0.0f, 10.0f));
  // Each call runs a whole frame and reports what that frame did, so the number and order of calls
  // below are part of the test.
  const auto shadows = [&] {
    engine().Frame(1.0 / 60);
    return backend().renderer().Stats().shadows;
  };

  QualitySettings::SetQualityLevel(0);
  EXPECT_FALSE(shadows()) << "level 0 has none";
  QualitySettings::SetQualityLevel(2);
  EXPECT_TRUE(shadows());

  QualitySettings::SetQualityLevel(0);
  EXPECT_FALSE(shadows());
  // The level is filled in before the first Update, which runs inside the next call of shadows().
  // The new level can be read as 4 straight after that frame, yet shadows appear only in the
  // following one.
  GameObject::Create("Switch").AddComponent<QualitySwitch>().level = 4;
  EXPECT_FALSE(shadows()) << "switched during the frame, waiting for the next one";
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
  EXPECT_TRUE(shadows()) << "in force from the next frame";

  // The quality level stays at 4, which has just been seen to give shadows, so their absence now
  // comes from the light's own setting.
  sky.SunLight()->shadows = LightShadows::None;
  EXPECT_FALSE(shadows()) << "a sun light without shadows";
}

TEST_F(GfxTest, HeightFieldsLieCentredOnTheirObjectAndRoadsFollowTheirPoints) {
  FlatLight();
  MeshRenderer& field = AddMesh("Field", MeshKind::Heightfield, Vec3(0.0f), Vec3(20.0f, 1.0f, 20.0f),
                                MakeMaterial("Grass", Color(0.2f, 0.7f, 0.2f, 1.0f)));
  // The shape is written straight into the mesh description before the first frame. The height
  // count must equal columns times rows, here 3 x 3 = 9.
  field.mesh.columns = 3;
  field.mesh.rows = 3;
  field.mesh.heights.assign(9, 0.0f);
  MeshRenderer& road = AddMesh("Road", MeshKind::Road, Vec3(0.0f), Vec3(1.0f), MakeMaterial("Road", kGrey));
  // The road runs along x at z = 14 and is 2 m wide, so it covers z from 13 to 15. The sample at z
  // = 16 is 1 m past its edge.
  road.mesh.points = {Vec3(-10.0f, 0.0f, 14.0f), Vec3(0.0f, 0.0f, 14.0f), Vec3(10.0f, 0.0f, 14.0f)};
  road.mesh.width = 2.0f;
  // The camera looks straight down, so which world axis points up on screen is not obvious. The
  // samples therefore go through ScreenOf instead of fixed pixels.
  AddCamera(Vec3(0.0f, 30.0f, 0.0f), Vec3(0.0f));
  const Color background = camera().backgroundColor;

  const gl::Image img = Frame();
  // A 20 m field centred on its object reaches from -10 to 10, so points at 8 are on it and points
  // at 12 are off it. A field laid out from a corner would fail some of these.
  for (Vec3 p : {Vec3(-8, 0, -8), Vec3(8, 0, -8), Vec3(-8, 0, 8), Vec3(8, 0, 8)})
    EXPECT_TRUE(GreenDominant(At(img, ScreenOf(p)))) << "field at " << p.x << ", " << p.z;
  for (Vec3 p : {Vec3(-12, 0, 0), Vec3(12, 0, 0), Vec3(0, 0, -12)})
    EXPECT_LT(Diff(At(img, ScreenOf(p)), background), 0.01f) << "no field at " << p.x << ", " << p.z;
  EXPECT_LT(Diff(At(img, ScreenOf(Vec3(5.0f, 0.0f, 14.0f))), kGrey), 0.05f) << "the road";
  EXPECT_LT(Diff(At(img, ScreenOf(Vec3(5.0f, 0.0f, 16.0f))), background), 0.01f) << "beside the road";
}

TEST_F(GfxTest, EqualHeightFieldsShareAMeshFreedWithTheLastOfThem) {
  // Meshes that exist before the scene is built are counted as the baseline, so the checks do not
  // depend on how many there are.
  const size_t primitives = backend().renderer().Meshes().Count();
  std::vector<MeshRenderer*> fields;
  for (int i = 0; i < 3; ++i) {
    MeshRenderer& r = AddMesh("Field" + std::to_string(i), MeshKind::Heightfield, Vec3(float(i) * 30.0f, 0, 0),
                              Vec3(20.0f, 1.0f, 20.0f), nullptr);
    r.mesh.columns = r.mesh.rows = 4;
    r.mesh.heights.assign(16, 1.0f);
    fields.push_back(&r);
  }
  AddCamera(Vec3(0.0f, 30.0f, -30.0f), Vec3(0.0f));
  Frame();
  // Each renderer builds its own shape once, hence three builds, but equal results end up as one
  // stored mesh.
  EXPECT_EQ(backend().renderer().Meshes().Count(), primitives + 1) << "one mesh for three equal fields";
  EXPECT_EQ(backend().Stats().meshBuilds, 3);

  // No call announces this edit, so the backend has to notice it from the data. Only this field is
  // rebuilt; the other two keep the old mesh, which makes two meshes above the baseline.
  fields[0]->mesh.heights[5] = 3.0f;  // edited in place
  Frame();
  EXPECT_EQ(backend().Stats().meshBuilds, 1);
  EXPECT_EQ(backend().renderer().Meshes().Count(), primitives + 2);

  // The objects go at the end of the next frame, and the one after it shows the count back at the
  // baseline. The pointers in `fields` dangle once they are gone.
  for (MeshRenderer* r : fields) Destroy(&r->gameObject());
  engine().Frame(1.0 / 60);
  Frame();
  EXPECT_EQ(backend().renderer().Meshes().Count(), primitives) << "freed with the renderers";
}

TEST_F(GfxTest, ALongCapsuleKeepsRoundEnds) {
  FlatLight();
  AddMesh("Capsule", MeshKind::Capsule, Vec3(0.0f), Vec3(1.0f, 8.0f, 1.0f), MakeMaterial("Paint", kRed));
  AddCamera(Vec3(0.0f, 3.5f, -6.0f), Vec3(0.0f, 3.5f, 0.0f));
  const gl::Image img = Frame();
  // The straight part runs up to 3.5 m, then a half sphere of radius 0.5 closes it at 4 m.
  EXPECT_TRUE(RedDominant(At(img, ScreenOf(Vec3(0.4f, 3.4f, 0.0f))))) << "full width below the cap";
  // At 3.7 m the half sphere is sqrt(0.25 - 0.04) = 0.46 m wide to each side, so 0.36 is inside. A
  // cap stretched to 2 m would reach only about 0.26 there.
  EXPECT_TRUE(RedDominant(At(img, ScreenOf(Vec3(0.36f, 3.7f, 0.0f))))) << "round, not squashed";
  EXPECT_TRUE(RedDominant(At(img, ScreenOf(Vec3(0.0f, 3.93f, 0.0f))))) << "the top";
  EXPECT_LT(Diff(At(img, ScreenOf(Vec3(0.0f, 4.1f, 0.0f))), camera().backgroundColor), 0.01f);
  // This point is 0.64 m from the cap's centre at 3.5 m, beyond the 0.5 m radius; a square end
  // would cover it.
  EXPECT_LT(Diff(At(img, ScreenOf(Vec3(0.45f, 3.95f, 0.0f))), camera().backgroundColor), 0.01f);
}

TEST_F(GfxTest, SpritesFaceTheCameraFromEverySide) {
  FlatLight();
  GameObject& marker = GameObject::Create("Marker");
  marker.transform().SetPosition(Vec3(0.0f, 1.0f, 10.0f));
  marker.transform().SetLocalScale(Vec3(2.0f));
  SpriteRenderer& sprite = marker.AddComponent<SpriteRenderer>();
  sprite.sprite = "white";
  sprite.color = kRed;
  Camera& cam = AddCamera(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 1.0f, 10.0f));
  const Vec2 centre(kW / 2.0f, kH / 2.0f);

  EXPECT_TRUE(RedDominant(At(Frame(), centre)));
  EXPECT_EQ(backend().Stats().sprites, 1);
  // A flat sprite fixed in the xy plane would be seen edge-on from here and leave the centre pixel
  // empty.
  cam.transform().SetPosition(Vec3(10.0f, 1.0f, 10.0f));  // from the side
  cam.transform().LookAt(Vec3(0.0f, 1.0f, 10.0f));
  EXPECT_TRUE(RedDominant(At(Frame(), centre))) << "still facing the camera";

  sprite.sprite = "";
  EXPECT_LT(Diff(At(Frame(), centre), cam.backgroundColor), 0.01f) << "no sprite, nothing drawn";
  EXPECT_EQ(backend().Stats().sprites, 0);
}

// The scene mixes meshes, a sprite, an image and text so that each drawing path has to settle into
// doing no repeated work.
TEST_F(GfxTest, AStillSceneRedoesNoMatrixAndAllocatesNothing) {
  AddSky(15.0f);
  AddGround();
  GameObject& convoy = GameObject::Create("Convoy");
  auto paint = MakeMaterial("Paint", kRed);
  auto road = MakeMaterial("Asphalt", kGrey);
  road->mainTexture = "road";
  for (int i = 0; i < 10; ++i)
    AddMesh("Crate", MeshKind::Box, Vec3(float(i) * 2.0f - 10.0f, 0.5f, 10.0f), Vec3(1.0f), paint, &convoy.transform());
  MeshRenderer& loose = AddMesh("Loose", MeshKind::Cylinder, Vec3(0.0f, 1.0f, 6.0f), Vec3(1.0f), road);
  MeshRenderer& field = AddMesh("Field", MeshKind::Heightfield, Vec3(0.0f, -0.5f, 40.0f), Vec3(40.0f, 2.0f, 40.0f), paint);
  field.mesh.columns = field.mesh.rows = 8;
  field.mesh.heights.assign(64, 0.5f);
  GameObject::Create("Marker").AddComponent<SpriteRenderer>().sprite = "checker";
  GameObject& canvas = AddCanvas();
  AddGraphic<Image>(canvas, "Panel", Vec2(10.0f), Vec2(300.0f, 60.0f)).sprite = "checker";
  AddGraphic<Text>(canvas, "Label", Vec2(10.0f, 100.0f), Vec2(300.0f, 60.0f)).text = "Speed 88 下一个";
  AddCamera(Vec3(0.0f, 3.0f, -5.0f), Vec3(0.0f, 0.0f, 20.0f));

  // The first frames may build meshes and fill caches. The counters describe the latest frame, so
  // after three frames they show the steady state: 13 renderers are the ground, ten crates, the
  // cylinder and the field.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(backend().Stats().meshRenderers, 13);
  EXPECT_EQ(backend().Stats().matrixUpdates, 0);
  EXPECT_EQ(backend().Stats().meshBuilds, 0);

  loose.transform().SetPosition(Vec3(1.0f, 1.0f, 6.0f));
  Frame();
  EXPECT_EQ(backend().Stats().matrixUpdates, 1) << "only the one that moved";
  // The parent has no renderer of its own, so only its ten crates are counted.
  convoy.transform().SetPosition(Vec3(0.0f, 0.0f, 1.0f));
  Frame();
  EXPECT_EQ(backend().Stats().matrixUpdates, 10) << "everything under the moved parent";
  // One more frame lets the move settle before allocations are counted.
  Frame();

  // Only the backend's Render is measured, not the engine's frame. Nothing else may run between
  // Begin and End, since even a test macro could allocate and spoil the count.
  testsupport_alloc::Begin();
  for (int i = 0; i < 5; ++i) backend().Render(engine());
  EXPECT_EQ(testsupport_alloc::End(), 0) << "no allocation in a still frame";
}

// No camera is added, so camera() and ScreenOf must not be used here. The panel covers pixels 50
// to 150 both ways, which puts (100, 100) at its centre.
TEST_F(GfxTest, WithoutACameraOnlyTheUiIsDrawn) {
  AddGround();
  GameObject& canvas = AddCanvas();
  Image& panel = AddGraphic<Image>(canvas, "Panel", Vec2(100.0f), Vec2(200.0f));
  panel.color = kBlue;
  const gl::Image img = Frame();
  EXPECT_FALSE(backend().Stats().camera);
  EXPECT_EQ(backend().Stats().meshRenderers, 0);
  EXPECT_LT(Diff(img.At(100, 100), kBlue), 0.01f);
  EXPECT_LT(Diff(img.At(kW / 2, kH - 5), Color(0, 0, 0, 1)), 0.01f) << "black, no ground";
}

}  // namespace
}  // namespace gfxtest
