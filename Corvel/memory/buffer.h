#pragma once

#include <cstddef>

// A growable byte buffer with room to prepend; carries one command to the instrument.
class Buffer
{
public:
    static constexpr size_t kCheapPrependSize = 8;
    static constexpr size_t kInitialSize = 1024;

    explicit Buffer(size_t initial_size = kInitialSize, size_t reserved_prepend_size = kCheapPrependSize);
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    void Append(const char* data, size_t len);
    const char* data() const { return buffer_ + read_index_; }
    size_t length() const { return write_index_ - read_index_; }
    size_t PrependableBytes() const { return read_index_; }
    size_t WritableBytes() const { return capacity_ - write_index_; }
    size_t capacity() const { return capacity_; }

    // Marks len readable bytes as consumed (all of them when len exceeds length()).
    void Skip(size_t len);
    void Reset();

private:
    void MakeRoom(size_t len);

    char* buffer_;
    size_t capacity_;
    size_t read_index_;
    size_t write_index_;
    size_t reserved_prepend_size_;
};
