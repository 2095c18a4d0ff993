#pragma once
// The allocator of JsonArray and JsonObject storage, of their shared handles and of JsonString
// characters.
//
// While the reader builds a document (ReadingScope), every such allocation on that thread comes
// from one arena: a few large blocks instead of two heap allocations per container, and one free of
// those blocks instead of thousands. At any other time allocations come from the heap. Each piece
// carries an 8-byte header naming its arena (or none), so any allocator frees any piece: the arena
// counts its live pieces and frees its blocks when the last one goes, on whichever thread that is.
// A document's arena therefore lives as long as any container read with it, even one taken out of
// the document; containers that grow after reading move to the heap.
#include <cstddef>
#include <type_traits>

namespace vantor::json_detail {

class Arena;

// Raw storage for the allocator below (8-byte aligned).
void* AllocateContainerStorage(std::size_t bytes);
void FreeContainerStorage(void* p) noexcept;

template <class T>
class ContainerAllocator {
    static_assert(alignof(T) <= 8, "container storage is 8-byte aligned");

public:
    using value_type = T;
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;

    ContainerAllocator() noexcept = default;
    template <class U>
    ContainerAllocator(const ContainerAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateContainerStorage(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { FreeContainerStorage(p); }

    template <class U>
    friend bool operator==(const ContainerAllocator&, const ContainerAllocator<U>&) noexcept {
        return true;
    }
};

// While one lives on a thread (they nest), frees of arena pieces made on that thread are counted
// and handed to their arena together when the outermost one ends: taking a read document apart then
// costs one atomic update of its arena instead of one per container, string and handle.
class FreeBatch {
public:
    FreeBatch() noexcept;
    ~FreeBatch();
    FreeBatch(const FreeBatch&) = delete;
    FreeBatch& operator=(const FreeBatch&) = delete;
};

// Routes this thread's container allocations to a fresh arena (made on first use) for its lifetime.
// Scopes nest: an inner one has an arena of its own.
class ReadingScope {
public:
    ReadingScope() noexcept;
    ~ReadingScope();
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    ReadingScope* outer_;
    Arena* arena_ = nullptr;
    friend void* AllocateContainerStorage(std::size_t bytes);
};

}  // namespace vantor::json_detail
