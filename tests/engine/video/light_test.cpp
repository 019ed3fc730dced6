// Lights: defaults, attached and detached transformation sources, cloning, and the pool
// matrix a detached light gives back.
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/video/RecordingLogger.h"
#include "memory/MemoryPools.h"
#include "video/CLight.h"

using namespace strova;
using namespace strova::video;
using strova::core::CMatrix4;

// Checks a light through its public fields and the matrix that getTransformation() gives. A light
// from allocate() owns a matrix, while one allocated with a source pointer borrows the matrix that
// is later attached to its Source. The tests follow that ownership through placing, attaching,
// detaching, cloning and destruction. Most expectations compare matrix addresses as well as
// values, because equal contents alone would not show who owns the matrix.
TEST(Light, DefaultsAndOwnIdentityMatrix) {
  boost::intrusive_ptr<CLight> light = CLight::allocate();
  EXPECT_EQ(light->getReferenceCount(), 1);
  EXPECT_EQ(light->AmbientColor, SColorf(0, 0, 0, 1));
  EXPECT_EQ(light->DiffuseColor, SColorf(1, 1, 1, 1));
  EXPECT_EQ(light->SpecularColor, SColorf(1, 1, 1, 1));
  EXPECT_EQ(light->Attenuation, core::vector3d<float>(1, 0, 0));
  EXPECT_EQ(light->Radius, FLT_MAX);
  EXPECT_EQ(light->InnerConeAngle, 0.0f);
  EXPECT_EQ(light->OuterConeAngle, 45.0f);
  EXPECT_EQ(light->Falloff, 2.0f);
  EXPECT_EQ(light->Type, ELT_POINT);
  EXPECT_TRUE(light->CastShadows);
  ASSERT_NE(light->getTransformation(), nullptr);
  EXPECT_FALSE(light->getTransformationSource().Attached);
  EXPECT_TRUE(light->getTransformation()->getDefinitelyIdentityMatrix());

  // Placing the light must also clear the identity flag checked above; with the flag left set,
  // code that trusts it could skip the translation (1, 2, 3).
  CMatrix4<float> placed;
  placed.setTranslation(core::vector3d<float>(1, 2, 3));
  EXPECT_TRUE(light->setAbsoluteTransformation(placed));
  EXPECT_EQ(light->getTransformation()->getTranslation(), core::vector3d<float>(1, 2, 3));
  EXPECT_FALSE(light->getTransformation()->getDefinitelyIdentityMatrix());
}

TEST(Light, AttachedSourceRefusesPlacementUntilDetached) {
  // The recording logger is created before the refused call, so the error line lands in it and can
  // be compared word for word.
  test::ScopedRecordingLogger log;
  STransformationSource* source = nullptr;
  // Passing the address of a pointer makes allocate() hand back the light's own Source, already
  // marked attached but without a matrix. The transformation stays null until attach() supplies
  // one.
  boost::intrusive_ptr<CLight> light = CLight::allocate(&source);
  ASSERT_EQ(source, &light->Source);
  EXPECT_TRUE(source->Attached);
  EXPECT_EQ(source->Transformation, nullptr);

  CMatrix4<float> nodeMatrix;
  nodeMatrix.setTranslation(core::vector3d<float>(4, 5, 6));
  source->attach(&nodeMatrix);
  EXPECT_EQ(light->getTransformation(), &nodeMatrix);
  EXPECT_FALSE(light->setAbsoluteTransformation(core::IdentityMatrix));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].first, ELOG_ERROR);
  EXPECT_EQ(log.lines()[0].second, "Can not set absolute transform on light attached to a transformation source");
  // The refusal must leave the borrowed matrix as it was, since that matrix belongs to the caller.
  EXPECT_EQ(nodeMatrix.getTranslation(), core::vector3d<float>(4, 5, 6));

  // Detaching switches the light to a matrix at another address that holds the same values, so the
  // light stays at (4, 5, 6).
  source->detach();
  EXPECT_FALSE(source->Attached);
  EXPECT_NE(light->getTransformation(), &nodeMatrix);
  EXPECT_EQ(light->getTransformation()->getTranslation(), core::vector3d<float>(4, 5, 6));
  EXPECT_TRUE(light->setAbsoluteTransformation(core::IdentityMatrix));
  source->detach();  // already detached: nothing
  EXPECT_TRUE(light->getTransformation()->getDefinitelyIdentityMatrix());
}

TEST(Light, CloneCopiesEverythingButTheTransformation) {
  boost::intrusive_ptr<CLight> light = CLight::allocate();
  light->AmbientColor = SColorf(0.1f, 0.2f, 0.3f, 0.4f);
  light->Attenuation = core::vector3d<float>(0, 1, 2);
  light->Radius = 10;
  light->InnerConeAngle = 5;
  light->OuterConeAngle = 30;
  light->Falloff = 4;
  light->Type = ELT_SPOT;
  light->CastShadows = false;
  // The original is moved to (7, 8, 9) so that an identity matrix in the copy cannot be mistaken
  // for a copied transformation.
  CMatrix4<float> placed;
  placed.setTranslation(core::vector3d<float>(7, 8, 9));
  light->setAbsoluteTransformation(placed);

  boost::intrusive_ptr<CLight> copy = light->clone();
  EXPECT_EQ(copy->getReferenceCount(), 1);
  EXPECT_EQ(copy->AmbientColor, light->AmbientColor);
  EXPECT_EQ(copy->Attenuation, light->Attenuation);
  EXPECT_EQ(copy->Radius, 10.0f);
  EXPECT_EQ(copy->InnerConeAngle, 5.0f);
  EXPECT_EQ(copy->OuterConeAngle, 30.0f);
  EXPECT_EQ(copy->Falloff, 4.0f);
  EXPECT_EQ(copy->Type, ELT_SPOT);
  EXPECT_FALSE(copy->CastShadows);
  EXPECT_NE(copy->getTransformation(), light->getTransformation());
  EXPECT_TRUE(copy->getTransformation()->getDefinitelyIdentityMatrix());

  STransformationSource* source = nullptr;
  boost::intrusive_ptr<CLight> attached = light->clone(&source);
  EXPECT_EQ(source, &attached->Source);
  EXPECT_TRUE(source->Attached);
}

TEST(Light, DetachedLightGivesItsMatrixBackToThePool) {
  // Only the address outlives the inner scope. It is compared with the next chunk and not read
  // through, because the light's matrix is gone by then.
  const CMatrix4<float>* first;
  {
    boost::intrusive_ptr<CLight> light = CLight::allocate();
    first = light->getTransformation();
  }
  // The pool hands the freed chunk out again first.
  void* chunk = memory::Matrix4Pool.malloc();
  EXPECT_EQ(chunk, static_cast<const void*>(first));
  // The chunk was taken raw, with no matrix constructed in it, so it goes back with a plain free.
  memory::Matrix4Pool.free(chunk);

  CMatrix4<float> nodeMatrix;
  nodeMatrix.setTranslation(core::vector3d<float>(1, 1, 1));
  {
    // This light dies while still attached. The matrix is a local variable, so the light must
    // neither change it nor give it to the pool.
    STransformationSource* source = nullptr;
    boost::intrusive_ptr<CLight> light = CLight::allocate(&source);
    source->attach(&nodeMatrix);
  }
  EXPECT_EQ(nodeMatrix.getTranslation(), core::vector3d<float>(1, 1, 1));
}

TEST(Light, TypeNames) {
  // The null pointer selects the overload for this enum by its type.
  const char* const* names = getStringsInternal(static_cast<E_LIGHT_TYPE*>(nullptr));
  EXPECT_STREQ(names[0], "Point");
  EXPECT_STREQ(names[3], "Ambient");
  // A null entry ends the table, so the four names occupy indices 0 to 3.
  EXPECT_EQ(names[4], nullptr);
}
