#pragma once
#include <cstddef>
#include <glm/vec3.hpp>
#include <iterator>
#include <vector>

namespace engine {

// Its size and colour follow from its age (ParticleEffect::SizeOf, ColorOf), worked out only when drawn.
struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
};

// An effect's live particles, oldest first, kept as one array per field so that a step runs straight
// through each of them. The live ones are a range that starts where the oldest survivor is: particles
// that die oldest first, as they do when they share a lifetime, leave without anything moving.
class ParticleStore {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Particle operator[](size_t i) const;

    // Room for `more` particles, so that adding them moves nothing.
    void Reserve(size_t more);
    void Add(const glm::vec3& position, const glm::vec3& velocity, float lifetime);
    // Ages and moves every particle by `deltaTime`, pulling it down by `fall`, and drops the ones whose
    // lifetime is over.
    void Age(float deltaTime, float fall);

private:
    enum Field { kX, kY, kZ, kVx, kVy, kVz, kAge, kLifetime, kFields };
    float* Column(Field field) { return buffer_.data() + size_t(field) * capacity_ + first_; }
    const float* Column(Field field) const { return buffer_.data() + size_t(field) * capacity_ + first_; }
    // Removes the `dead` particles whose age reached their lifetime, keeping the others in order.
    void Bury(size_t dead);

    std::vector<float> buffer_;  // kFields columns of capacity_ floats each
    size_t capacity_ = 0;
    size_t first_ = 0;  // where the live range starts in every column
    size_t count_ = 0;
};

// A read-only view of an effect's live particles, oldest first.
class ParticleList {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Particle;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Particle;

        iterator() = default;
        iterator(const ParticleStore* store, size_t i) : store_(store), i_(i) {}
        Particle operator*() const { return (*store_)[i_]; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++i_;
            return was;
        }
        bool operator==(const iterator& other) const { return i_ == other.i_; }

    private:
        const ParticleStore* store_ = nullptr;
        size_t i_ = 0;
    };

    explicit ParticleList(const ParticleStore& store) : store_(&store) {}
    size_t size() const { return store_->size(); }
    bool empty() const { return store_->empty(); }
    Particle operator[](size_t i) const { return (*store_)[i]; }
    Particle at(size_t i) const;
    Particle front() const { return at(0); }
    iterator begin() const { return {store_, 0}; }
    iterator end() const { return {store_, store_->size()}; }

private:
    const ParticleStore* store_;
};

}  // namespace engine
