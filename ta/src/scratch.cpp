// The per-thread scratch blocks behind Scratch<T>.
#include "ta/src/ta_internal.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ta::detail {
namespace {

struct Block {
    std::unique_ptr<std::byte[]> data;
    std::size_t size = 0;
};

struct Arena {
    std::vector<Block> blocks;
    std::size_t depth = 0;
};

thread_local Arena t_arena;

} // namespace

// Always takes a slot, so every acquire pairs with one release; null when memory runs out.
void* acquireScratch(std::size_t bytes) {
    Arena& arena = t_arena;
    while (arena.blocks.size() <= arena.depth) {
        try {
            arena.blocks.emplace_back();
        } catch (const std::bad_alloc&) {
            // No memory for the caller, but the slot still counts, so its release keeps the stack even.
            ++arena.depth;
            return nullptr;
        }
    }
    Block& block = arena.blocks[arena.depth++];
    if (block.size < bytes) {
        const std::size_t size = std::max(bytes, block.size + block.size / 2);
        block.data.reset(new (std::nothrow) std::byte[size]);
        block.size = block.data ? size : 0;
        if (!block.data) {
            return nullptr;
        }
    }
    return block.data.get();
}

void releaseScratch() {
    Arena& arena = t_arena;
    if (arena.depth > 0) {
        --arena.depth;
    }
}

} // namespace ta::detail
