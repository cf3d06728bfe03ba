/*
 * Builds triangle data for the built-in shapes and for authored meshes. MakePrimitive takes
 * positions, normals and indices from Box, Plane or Lathe, which turns a profile into a round
 * shape, and then has OrientOutward settle the winding from the normals. MakeMesh goes the other
 * way: it checks the authored indices, keeps their winding and derives smooth normals from it.
 * Both end with AddOutlineNormals, which needs the positions and normals to be complete.
 */
#include "engine/visual/mesh.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr int kSegments = 24;

// Flips every triangle whose winding disagrees with its vertex normals, so front faces are clockwise on a
// left-handed screen; the shape builders below then only need to list vertices in any order.
void OrientOutward(MeshData& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        glm::vec3 face =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        glm::vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        // Swapping two corners reverses the winding. A triangle without area, as in the centre of
        // a cylinder's cap where two corners share a place, gives zero and stays as it is.
        if (glm::dot(face, normal) < 0) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

// Gives all vertices at one place the same outline normal, the normalized sum of their own.
// Sorting by x, then y, then z puts equal places side by side, so each group is one run. At a box
// corner the three face normals sum to (1, 1, 1), which becomes about 0.577 on each axis.
void AddOutlineNormals(MeshData& mesh) {
    mesh.outlineNormals.assign(mesh.positions.size(), glm::vec3{0});
    std::vector<std::pair<glm::vec3, uint32_t>> byPlace;
    for (uint32_t i = 0; i < mesh.positions.size(); ++i) byPlace.emplace_back(mesh.positions[i], i);
    auto less = [](const glm::vec3& a, const glm::vec3& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    };
    std::sort(byPlace.begin(), byPlace.end(),
              [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    for (size_t begin = 0; begin < byPlace.size();) {
        // Distance is measured from the run's first vertex, so a chain of close places cannot
        // stretch a run.
        size_t end = begin;
        glm::vec3 sum{0};
        // Seams of the shapes repeat a place exactly; a small tolerance also joins authored near-duplicates.
        while (end < byPlace.size() && glm::distance(byPlace[end].first, byPlace[begin].first) < 1e-5f)
            sum += mesh.normals[byPlace[end++].second];
        // Opposite normals can cancel out and leave nothing to normalize; the run then takes its
        // first vertex's normal.
        glm::vec3 normal =
            glm::dot(sum, sum) > 1e-12f ? glm::normalize(sum) : mesh.normals[byPlace[begin].second];
        for (size_t k = begin; k < end; ++k) mesh.outlineNormals[byPlace[k].second] = normal;
        begin = end;
    }
}

// A point at `radius` from the y axis and height `y`, with its normal in the same half plane. The
// normal need not have unit length, as Lathe normalizes it.
struct ProfilePoint {
    float radius, y, normalRadius, normalY;
};

// Turns a profile (bottom to top) around the y axis; neighbouring points are joined by a band of quads.
MeshData Lathe(const std::vector<ProfilePoint>& profile) {
    MeshData mesh;
    for (const auto& p : profile) {
        // The end of the turn repeats its start, so a ring has 25 vertices for 24 quads.
        for (int s = 0; s <= kSegments; ++s) {
            float angle = glm::two_pi<float>() * float(s) / kSegments;
            float c = glm::cos(angle), sn = glm::sin(angle);
            mesh.positions.push_back({p.radius * c, p.y, p.radius * sn});
            mesh.normals.push_back(
                glm::normalize(glm::vec3{p.normalRadius * c, p.normalY, p.normalRadius * sn}));
        }
    }
    const uint32_t ring = kSegments + 1;
    for (uint32_t k = 0; k + 1 < profile.size(); ++k) {
        for (uint32_t s = 0; s < kSegments; ++s) {
            // a and b lie on one ring, c and d on the next: for k = 1 and s = 0 they are 25, 26,
            // 50 and 51.
            uint32_t a = k * ring + s, b = a + 1, c = a + ring, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    return mesh;
}

// Quarter circles of `radius` around heights `bottom` and `top`, joined by a straight side.
std::vector<ProfilePoint> Capsule(float radius, float bottom, float top) {
    std::vector<ProfilePoint> profile;
    constexpr int kRings = 8;
    for (int i = 0; i <= kRings; ++i) {
        float a = -glm::half_pi<float>() + glm::half_pi<float>() * float(i) / kRings;
        profile.push_back({radius * glm::cos(a), bottom + radius * glm::sin(a), glm::cos(a), glm::sin(a)});
    }
    // Both arcs include their widest ring. The band between those two rings is the capsule's
    // straight side; for a sphere, where `bottom` equals `top`, it has no height.
    for (int i = 0; i <= kRings; ++i) {
        float a = glm::half_pi<float>() * float(i) / kRings;
        profile.push_back({radius * glm::cos(a), top + radius * glm::sin(a), glm::cos(a), glm::sin(a)});
    }
    return profile;
}

MeshData Box() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.f, 1.f}) {
            glm::vec3 n{0}, u{0}, v{0};
            // The face's normal lies along `axis`, and u and v span the other two axes. Each face
            // gets four vertices of its own, 24 in all, so its normals stay flat. Both signs list
            // corners in the same order, which leaves the negative faces for OrientOutward to
            // flip.
            n[axis] = sign;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            auto base = uint32_t(mesh.positions.size());
            for (glm::vec3 corner : {-u - v, u - v, u + v, -u + v}) {
                mesh.positions.push_back(n * 0.5f + corner);
                mesh.normals.push_back(n);
            }
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    for (glm::vec3 p : {glm::vec3{-5, 0, -5}, glm::vec3{5, 0, -5}, glm::vec3{5, 0, 5}, glm::vec3{-5, 0, 5}}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back({0, 1, 0});
    }
    // As listed, both triangles face down: (10, 0, 0) cross (10, 0, 10) is (0, -100, 0).
    // OrientOutward turns them to match the +y normals.
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

}  // namespace

MeshData MakePrimitive(PrimitiveMesh shape) {
    MeshData mesh;
    switch (shape) {
        case PrimitiveMesh::Box:
            mesh = Box();
            break;
        case PrimitiveMesh::Plane:
            mesh = Plane();
            break;
        case PrimitiveMesh::Sphere:
            mesh = Lathe(Capsule(0.5f, 0, 0));
            break;
        case PrimitiveMesh::Capsule:
            mesh = Lathe(Capsule(0.5f, -0.5f, 0.5f));
            break;
        case PrimitiveMesh::Cylinder:
            // Repeated rim points with different normals keep the edges hard (and close the outline hull).
            mesh = Lathe({{0, -1, 0, -1},
                          {0.5f, -1, 0, -1},
                          {0.5f, -1, 1, 0},
                          {0.5f, 1, 1, 0},
                          {0.5f, 1, 0, 1},
                          {0, 1, 0, 1}});
            break;
        case PrimitiveMesh::Cone: {
            // The side's normal leans up by the slope: radius 0.5 over height 1.
            mesh =
                Lathe({{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}, {0.5f, -0.5f, 1, 0.5f}, {0, 0.5f, 1, 0.5f}});
            break;
        }
        // Leaves the mesh empty, which both passes below accept; authored triangles go through
        // MakeMesh.
        case PrimitiveMesh::Custom:
            break;
    }
    OrientOutward(mesh);
    AddOutlineNormals(mesh);
    return mesh;
}

MeshData MakeMesh(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("a mesh needs whole triangles, but has " +
                                    std::to_string(indices.size()) + " indices");
    MeshData mesh{positions, std::vector<glm::vec3>(positions.size(), glm::vec3{0}), {}, indices};
    for (size_t i = 0; i < indices.size(); i += 3) {
        // All three corners are checked before any of them is used to read a position.
        for (size_t k = 0; k < 3; ++k)
            if (indices[i + k] >= positions.size())
                throw std::invalid_argument("mesh index " + std::to_string(indices[i + k]) + " at " +
                                            std::to_string(i + k) + " is past the " +
                                            std::to_string(positions.size()) + " positions");
        glm::vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
        // Twice the triangle's area in length, so larger triangles pull a shared vertex's normal
        // harder: legs of 1 and 1 weigh 1, legs of 2 and 2 weigh 4.
        glm::vec3 face = glm::cross(b - a, c - a);  // area-weighted
        for (size_t k = 0; k < 3; ++k) mesh.normals[indices[i + k]] += face;
    }
    // A vertex that no triangle uses, or whose faces cancel out, has a zero sum and gets +y
    // instead of a division by zero.
    for (auto& n : mesh.normals) n = glm::dot(n, n) > 0 ? glm::normalize(n) : glm::vec3{0, 1, 0};
    AddOutlineNormals(mesh);
    return mesh;
}

}  // namespace engine
