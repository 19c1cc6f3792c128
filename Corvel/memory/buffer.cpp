/*
 * Buffer is one heap array with a reserved prepend zone at the front, readable bytes between
 * read_index_ and write_index_, and writable space after them. Append makes space through
 * MakeRoom, which either compacts or grows the array, and Skip and Reset move the indices back.
 */
#include "buffer.h"

#include <cstring>

// The array is zero-filled and both indices start just past the prepend zone; the defaults give
// capacity 1032, with reading and writing both at 8.
Buffer::Buffer(size_t initial_size, size_t reserved_prepend_size)
    : buffer_(new char[initial_size + reserved_prepend_size]())
    , capacity_(initial_size + reserved_prepend_size)
    , read_index_(reserved_prepend_size)
    , write_index_(reserved_prepend_size)
    , reserved_prepend_size_(reserved_prepend_size)
{
}

Buffer::~Buffer()
{
    delete[] buffer_;
}

void Buffer::Append(const char* data, size_t len)
{
    if (len == 0)
        return;
    MakeRoom(len);
    std::memcpy(buffer_ + write_index_, data, len);
    write_index_ += len;
}

void Buffer::Skip(size_t len)
{
    // Consuming everything sends both indices back to the prepend mark, so later appends reuse the
    // front of the array.
    if (len >= length())
        Reset();
    else
        read_index_ += len;
}

void Buffer::Reset()
{
    read_index_ = reserved_prepend_size_;
    write_index_ = reserved_prepend_size_;
}

void Buffer::MakeRoom(size_t len)
{
    if (WritableBytes() >= len)
        return;
    const size_t readable = length();
    // Grow only when compacting cannot fit len and still keep the prepend zone. For example, with
    // capacity 1032, 1000 readable bytes from 8 and len 100, there are 24 writable and 8
    // prependable bytes, which is less than 108, so the array grows to 2164.
    if (WritableBytes() + PrependableBytes() < len + reserved_prepend_size_) {
        const size_t grown = 2 * capacity_ + len;
        char* fresh = new char[grown]();
        std::memcpy(fresh + reserved_prepend_size_, buffer_ + read_index_, readable);
        delete[] buffer_;
        buffer_ = fresh;
        capacity_ = grown;
    } else {
        // Source and target may overlap: memmove, not memcpy.
        std::memmove(buffer_ + reserved_prepend_size_, buffer_ + read_index_, readable);
    }
    read_index_ = reserved_prepend_size_;
    write_index_ = read_index_ + readable;
}
