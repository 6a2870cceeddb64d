#include <dante/kit/aud/aud_env.h>
#include <dante/kit/aud/aud_list.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST (AudEnv, HeapEnvironmentsOwnWhatTheyAskedFor)
{
    aud_env* bare = nullptr;
    ASSERT_EQ (aud_env_new (0, &bare), AUD_SUCCESS);
    EXPECT_EQ (bare->logger, nullptr);
    EXPECT_EQ (bare->eventLoop, nullptr);
    EXPECT_EQ (bare->referenceCount, 1);
    EXPECT_EQ (bare->flags, AUD_ENV_FLAG_HEAP | AUD_ENV_FLAG_NO_RELEASE);
    aud_log (bare->logger, AUD_LOGLEVEL_CRITICAL, "nothing happens");

    aud_env* full = nullptr;
    ASSERT_EQ (aud_env_new (AUD_ENV_FLAG_OWN_LOGGER | AUD_ENV_FLAG_OWN_LOOP, &full), AUD_SUCCESS);
    EXPECT_NE (full->logger, nullptr);
    EXPECT_NE (full->eventLoop, nullptr);
    EXPECT_EQ (full->flags, 15u);

    int marker = 0;
    aud_env_set_context (full, &marker, nullptr);
    EXPECT_EQ (aud_env_get_context (full), &marker);

    // A heap environment refuses the release meant for the shared one.
    ::testing::internal::CaptureStderr();
    aud_env_release (full);
    EXPECT_EQ (::testing::internal::GetCapturedStderr(),
               "Error: This env cannot be cleaned up using aud_env_release!\n");

    aud_env_delete (full);
    aud_env_delete (bare);
    aud_env_delete (nullptr);
    EXPECT_EQ (aud_env_new (0, nullptr), AUD_ERR_INVALIDPARAMETER);
}

TEST (AudEnv, SharedEnvironmentCountsItsHolders)
{
    const std::int32_t before = aud_env_shared_holders();
    aud_env* first = nullptr;
    aud_env* second = nullptr;

    ASSERT_EQ (aud_env_setup_dapi (&first), AUD_SUCCESS);
    ASSERT_EQ (aud_env_setup_dapi (&second), AUD_SUCCESS);
    EXPECT_EQ (first, second);
    EXPECT_EQ (aud_env_shared_holders(), before + 2);
    EXPECT_NE (first->logger, nullptr);

    aud_env_release (first);
    EXPECT_EQ (aud_env_shared_holders(), before + 1);
    aud_env_release (second);
    EXPECT_EQ (aud_env_shared_holders(), before);

    if (before == 0)
    {
        EXPECT_EQ (first->logger, nullptr);
        EXPECT_EQ (first->flags & AUD_ENV_FLAG_OWN_LOGGER, 0u);

        aud_env* again = nullptr;
        ASSERT_EQ (aud_env_setup_dapi (&again), AUD_SUCCESS);
        EXPECT_NE (again->logger, nullptr);
        aud_env_release (again);
    }

    aud_env_release (nullptr);
    EXPECT_EQ (aud_env_setup_dapi (nullptr), AUD_ERR_INVALIDPARAMETER);

    std::uint32_t pid = 0;
    EXPECT_EQ (aud_pid_get (&pid), AUD_SUCCESS);
    EXPECT_NE (pid, 0u);
}

namespace
{
    struct Item
    {
        aud_list_node node {};
        int value = 0;
    };

    std::vector<int> values (const aud_list& list)
    {
        std::vector<int> result;

        for (aud_list_node* n = list.head; n != nullptr; n = n->next)
        {
            result.push_back (static_cast<Item*> (n->item)->value);
            EXPECT_EQ (n->list, &list);
        }

        std::vector<int> backwards;

        for (aud_list_node* n = list.tail; n != nullptr; n = n->prev)
            backwards.insert (backwards.begin(), static_cast<Item*> (n->item)->value);

        EXPECT_EQ (result, backwards);
        EXPECT_EQ ((size_t) list.count, result.size());
        return result;
    }
}

TEST (AudList, InsertMoveAndRemove)
{
    aud_list a {}, b {};
    Item items[4];

    for (int i = 0; i < 4; ++i)
    {
        items[i].value = i;
        items[i].node.item = &items[i];
    }

    aud_list_insert_tail (&a, &items[1].node);
    aud_list_insert_head (&a, &items[0].node);
    aud_list_insert_tail (&a, &items[3].node);
    aud_list_insert_after (&items[1].node, &items[2].node);
    EXPECT_EQ (values (a), (std::vector<int> { 0, 1, 2, 3 }));

    // Moving between lists unlinks first.
    aud_list_insert_tail (&b, &items[1].node);
    EXPECT_EQ (values (a), (std::vector<int> { 0, 2, 3 }));
    EXPECT_EQ (values (b), (std::vector<int> { 1 }));

    aud_list_insert_after (&items[3].node, &items[0].node);
    EXPECT_EQ (values (a), (std::vector<int> { 2, 3, 0 }));

    EXPECT_EQ (aud_list_remove (&items[3].node), &a);
    EXPECT_EQ (aud_list_remove (&items[3].node), nullptr);
    EXPECT_EQ (values (a), (std::vector<int> { 2, 0 }));
    EXPECT_EQ (items[3].node.list, nullptr);
}
