/*
 * Checks meshes from two sources, built-in primitives and caller-supplied positions and indices.
 * One parameterised test measures each primitive's extent, normals and winding; the others cover
 * the box's outline normals, smooth normals on custom meshes and the refusal of bad indices. Both
 * sources keep the same winding rule: for a triangle a, b, c the cross product of b - a and c - a
 * points to the visible side.
 */
#include "engine/visual/mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using engine::PrimitiveMesh;

struct Shape {
    PrimitiveMesh mesh;
    glm::vec3 min, max;
};

class Primitive : public ::testing::TestWithParam<Shape> {};

TEST_P(Primitive, HasTheDocumentedSizeAndFacesOutward) {
    const Shape& shape = GetParam();
    engine::MeshData mesh = engine::MakePrimitive(shape.mesh);
    // Checked first because an empty index list would pass the multiple-of-three test and give the
    // winding loop nothing to examine.
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.outlineNormals.size(), mesh.positions.size());
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], shape.min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], shape.max[axis], 1e-4f) << "axis " << axis;
    }
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(mesh.normals[i]), 1, 1e-4f);
        EXPECT_NEAR(glm::length(mesh.outlineNormals[i]), 1, 1e-4f);
    }
    // Clockwise seen from outside on a left-handed screen: the cross product of the edges points out,
    // and away from the centre for these convex shapes.
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                  c = mesh.positions[mesh.indices[i + 2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        // Where corners coincide the triangle has no area and its cross product no direction, so
        // the comparisons below would fail on a harmless triangle.
        if (glm::length(face) < 1e-7f) continue;  // seams and poles
        EXPECT_GT(glm::dot(face, mesh.normals[mesh.indices[i]]), 0) << "triangle " << i / 3;
        // The plane lies at y = 0 and faces along y, so its direction is perpendicular to its own
        // centre points. The dot product would be 0, not positive.
        if (shape.mesh != PrimitiveMesh::Plane) {
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.f), 0) << "triangle " << i / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitive,
    ::testing::Values(Shape{PrimitiveMesh::Box, glm::vec3(-0.5f), glm::vec3(0.5f)},
                      Shape{PrimitiveMesh::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
                      Shape{PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      Shape{PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      Shape{PrimitiveMesh::Plane, {-5, 0, -5}, {5, 0, 5}},
                      Shape{PrimitiveMesh::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}),
    [](const auto& info) {
        // The enum value serves as an index into the name table, so the table has to list the
        // meshes in enum order from zero.
        return std::string(engine::EnumNames(PrimitiveMesh{})[size_t(info.param.mesh)].second);
    });

// The instantiated suite above is registered as "Shapes/Primitive", so this plain test can use the
// bare name beside it.
TEST(Primitive, OutlineNormalsAgreeWhereHardEdgesMeet) {
    // Corner copies that disagreed would drift apart when an outline pushes vertices along these
    // normals, leaving gaps at the edges. For the corner (0.5, 0.5, 0.5) the expected normal is
    // about (0.577, 0.577, 0.577).
    engine::MeshData box = engine::MakePrimitive(PrimitiveMesh::Box);
    for (size_t i = 0; i < box.positions.size(); ++i) {
        // Every box vertex is a corner shared by three faces: its outline normal points along the diagonal.
        EXPECT_NEAR(glm::dot(box.outlineNormals[i], glm::normalize(box.positions[i])), 1, 1e-5f);
    }
}

TEST(CustomMesh, SmoothNormalsFollowTheAuthoredWinding) {
    // Two triangles of a quad on the xz plane, wound clockwise seen from above.
    engine::MeshData quad =
        engine::MakeMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3});
    for (const auto& n : quad.normals) EXPECT_NEAR(glm::dot(n, glm::vec3(0, 1, 0)), 1, 1e-6f);
    // The same corners with the last two swapped: the cross product of (1, 0, 1) and (0, 0, 1) is
    // (0, -1, 0), so the normal has to follow the index order and point down.
    engine::MeshData flipped = engine::MakeMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 2, 1});
    EXPECT_NEAR(flipped.normals[0].y, -1, 1e-6f);
}

TEST(CustomMesh, BadIndicesAreRejectedWithAMessage) {
    struct Case {
        std::vector<uint32_t> indices;
        const char* message;
    };
    // Two indices do not make a triangle. In the second case the count is right, but with three
    // positions the highest valid index is 2.
    for (const Case& c :
         {Case{{0, 1}, "whole triangles"}, Case{{0, 1, 7}, "index 7 at 2 is past the 3 positions"}}) {
        try {
            engine::MakeMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, c.indices);
            // Reached only if MakeMesh returned without throwing.
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
