#pragma once
// Memory for the offscreen picture's framebuffer from Mesa's software Vulkan
// driver, handed to GL as a file descriptor (GL_EXT_memory_object_fd).
// Textures that llvmpipe allocates itself are cleared whole when made, so a
// picture's depth buffer would be resident at once however little of it is
// drawn. Memory made by the Vulkan driver is committed only where it is
// written and is given back when freed: a framebuffer of the picture's full
// size costs only the rows drawn into it.

#include <vulkan/vulkan.h>

#include <array>
#include <cstdint>

using DeviceUuid = std::array<std::uint8_t, VK_UUID_SIZE>;

class VulkanMemory {
public:
    // Opens the Vulkan device that is the same driver and device as the
    // current GL context's, by their UUIDs; ready() tells whether one was
    // found.
    VulkanMemory(const DeviceUuid& driver, const DeviceUuid& device);
    ~VulkanMemory();
    VulkanMemory(const VulkanMemory&) = delete;
    VulkanMemory& operator=(const VulkanMemory&) = delete;

    bool ready() const { return device_ != VK_NULL_HANDLE; }

    // A new allocation of `size` bytes and a descriptor of it for GL, which
    // takes the descriptor over; fd is -1 when it failed.
    struct Block {
        VkDeviceMemory memory = VK_NULL_HANDLE;
        int fd = -1;
    };
    Block allocate(std::uint64_t size);
    // Frees a block once GL no longer uses it.
    void release(const Block& block);

private:
    VkInstance instance_ = VK_NULL_HANDLE;
    VkDevice device_ = VK_NULL_HANDLE;
    PFN_vkGetMemoryFdKHR getMemoryFd_ = nullptr;
};
