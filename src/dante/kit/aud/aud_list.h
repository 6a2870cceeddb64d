#pragma once

#include <cstdint>

//==============================================================================
/**
    The kit's intrusive doubly linked list. An object that can be listed embeds
    an aud_list_node and points the node's item at itself; the list owns
    nothing.

    @code
    struct thing { aud_list_node node; int value; };
    thing t {};
    t.node.item = &t;
    aud_list_insert_tail (&list, &t.node);
    @endcode
*/
struct aud_list;

struct aud_list_node
{
    void* item;              ///< the object that embeds the node; set by its owner
    aud_list* list;          ///< the list it is linked in, or null
    aud_list_node* next;     ///< towards the tail
    aud_list_node* prev;     ///< towards the head
};

struct aud_list
{
    std::int32_t count;
    aud_list_node* head;
    aud_list_node* tail;
};

/** Links node at the head (the tail), unlinking it from any list first. */
void aud_list_insert_head (aud_list* list, aud_list_node* node);
void aud_list_insert_tail (aud_list* list, aud_list_node* node);

/** Links node right after anchor, which must be linked; node is unlinked from
    its own list first. Nothing happens when anchor is not linked. */
void aud_list_insert_after (aud_list_node* anchor, aud_list_node* node);

/** Unlinks node and returns the list it was in; null for an unlinked node. */
aud_list* aud_list_remove (aud_list_node* node);
