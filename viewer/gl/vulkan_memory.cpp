// Exportable memory from the Vulkan device that matches the GL context.

#include "vulkan_memory.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Both extension names come from the Vulkan headers; this one is the single device extension
// enabled below, and it is what provides vkGetMemoryFdKHR.
constexpr const char* memoryFdExtension = VK_KHR_EXTERNAL_MEMORY_FD_EXTENSION_NAME;

bool sameUuid(const std::uint8_t* vulkan, const DeviceUuid& gl)
{
    return std::memcmp(vulkan, gl.data(), gl.size()) == 0;
}

// The physical device with both UUIDs, or none.
VkPhysicalDevice matchingDevice(
    VkInstance instance, const DeviceUuid& driver, const DeviceUuid& device)
{
    // The usual two-call enumeration: the count is read first, then a vector of that size is
    // filled. Either call failing means no device.
    std::uint32_t count = 0;
    if (vkEnumeratePhysicalDevices(instance, &count, nullptr) != VK_SUCCESS)
        return VK_NULL_HANDLE;
    std::vector<VkPhysicalDevice> devices(count);
    if (vkEnumeratePhysicalDevices(instance, &count, devices.data()) != VK_SUCCESS)
        return VK_NULL_HANDLE;
    for (VkPhysicalDevice candidate : devices) {
        // The ID properties are chained onto properties2 through pNext, so one query fills both
        // the driver and the device UUID.
        VkPhysicalDeviceIDProperties ids {};
        ids.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ID_PROPERTIES;
        VkPhysicalDeviceProperties2 properties {};
        properties.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2;
        properties.pNext = &ids;
        vkGetPhysicalDeviceProperties2(candidate, &properties);
        // Both UUIDs must match. The first candidate that matches is taken.
        if (sameUuid(ids.driverUUID, driver) && sameUuid(ids.deviceUUID, device))
            return candidate;
    }
    return VK_NULL_HANDLE;
}

}  // namespace

VulkanMemory::VulkanMemory(const DeviceUuid& driver, const DeviceUuid& device)
{
    VkApplicationInfo application {};
    application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    application.pApplicationName = "routemap";
    // Device UUIDs and exportable memory are core from 1.1 on.
    application.apiVersion = VK_API_VERSION_1_1;
    VkInstanceCreateInfo instanceInfo {};
    instanceInfo.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    instanceInfo.pApplicationInfo = &application;
    // On failure instance_ is reset to null, so the destructor skips it; device_ stays null, so
    // ready() is false.
    if (vkCreateInstance(&instanceInfo, nullptr, &instance_) != VK_SUCCESS) {
        instance_ = VK_NULL_HANDLE;
        return;
    }
    // With no matching device the instance stays open until the destructor, and ready() stays
    // false.
    const VkPhysicalDevice physical = matchingDevice(instance_, driver, device);
    if (physical == VK_NULL_HANDLE)
        return;
    const float priority = 1.0f;
    VkDeviceQueueCreateInfo queueInfo {};
    queueInfo.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
    // Queue family 0 with one queue: a device needs at least one queue, and this code never
    // fetches or uses it.
    queueInfo.queueFamilyIndex = 0;
    queueInfo.queueCount = 1;
    queueInfo.pQueuePriorities = &priority;
    VkDeviceCreateInfo deviceInfo {};
    deviceInfo.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    deviceInfo.queueCreateInfoCount = 1;
    deviceInfo.pQueueCreateInfos = &queueInfo;
    deviceInfo.enabledExtensionCount = 1;
    deviceInfo.ppEnabledExtensionNames = &memoryFdExtension;
    VkDevice opened = VK_NULL_HANDLE;
    if (vkCreateDevice(physical, &deviceInfo, nullptr, &opened) != VK_SUCCESS)
        return;
    // The fd entry point is looked up on the opened device. Without it the device is destroyed
    // here, so a device is never kept that cannot export memory.
    getMemoryFd_
        = reinterpret_cast<PFN_vkGetMemoryFdKHR>(vkGetDeviceProcAddr(opened, "vkGetMemoryFdKHR"));
    if (!getMemoryFd_) {
        vkDestroyDevice(opened, nullptr);
        return;
    }
    // device_ is set only at the very end, so ready() is true only when getMemoryFd_ is also set.
    device_ = opened;
}

VulkanMemory::~VulkanMemory()
{
    if (device_ != VK_NULL_HANDLE)
        vkDestroyDevice(device_, nullptr);
    if (instance_ != VK_NULL_HANDLE)
        vkDestroyInstance(instance_, nullptr);
}

VulkanMemory::Block VulkanMemory::allocate(std::uint64_t size)
{
    Block block;
    // When the device is not ready, the default Block comes back, with a null memory and fd -1.
    if (!ready())
        return block;
    VkExportMemoryAllocateInfo exportInfo {};
    exportInfo.sType = VK_STRUCTURE_TYPE_EXPORT_MEMORY_ALLOCATE_INFO;
    // Chaining the export info marks the allocation as exportable as an opaque fd, the handle type
    // that is later asked for.
    exportInfo.handleTypes = VK_EXTERNAL_MEMORY_HANDLE_TYPE_OPAQUE_FD_BIT;
    VkMemoryAllocateInfo allocateInfo {};
    allocateInfo.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    allocateInfo.pNext = &exportInfo;
    allocateInfo.allocationSize = size;
    allocateInfo.memoryTypeIndex = 0;
    if (vkAllocateMemory(device_, &allocateInfo, nullptr, &block.memory) != VK_SUCCESS)
        return Block {};
    VkMemoryGetFdInfoKHR fdInfo {};
    fdInfo.sType = VK_STRUCTURE_TYPE_MEMORY_GET_FD_INFO_KHR;
    fdInfo.memory = block.memory;
    fdInfo.handleType = VK_EXTERNAL_MEMORY_HANDLE_TYPE_OPAQUE_FD_BIT;
    // If the descriptor cannot be made, the memory is freed at once and an empty Block (fd -1) is
    // returned, so nothing is left allocated.
    if (getMemoryFd_(device_, &fdInfo, &block.fd) != VK_SUCCESS) {
        vkFreeMemory(device_, block.memory, nullptr);
        return Block {};
    }
    return block;
}

// A failed Block has null memory and frees nothing. The fd is not closed here, because GL has
// taken it over.
void VulkanMemory::release(const Block& block)
{
    if (block.memory != VK_NULL_HANDLE)
        vkFreeMemory(device_, block.memory, nullptr);
}
