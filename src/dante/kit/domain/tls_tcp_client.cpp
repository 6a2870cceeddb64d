#include "tls_tcp_client_link.h"

#include <dante/kit/dapi/ddp_bytes.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

/** What the client reports to its handle. */
class ITlsTcpClientListener
{
public:
    virtual ~ITlsTcpClientListener() = default;
    virtual void OnStateChanged (int state) = 0;
    virtual void OnMessage (unsigned int type, const std::vector<signed char>& payload) = 0;
};

//==============================================================================
class TlsTcpClient
{
public:
    class Impl;
    std::shared_ptr<Impl> impl;
};

/** The client: its state, its connection (none unless an opener attached one)
    and the event queue through which the connection's reports reach the
    kit's thread. */
class TlsTcpClient::Impl : public std::enable_shared_from_this<TlsTcpClient::Impl>,
                           public tls_tcp_connection_cb
{
public:
    explicit Impl (aud_env*) {}

    ~Impl() override
    {
        listener.reset();
        to_disconnected_state();
    }

    void Initialise (const std::string&)
    {
        events = std::make_shared<EventQueue>();
    }

    void EnqueueMessage (unsigned int type, const std::vector<signed char>& payload)
    {
        if (connection == nullptr)
            return;

        connection->enqueueMessage (tls_tcp_frame_encode (type, payload));
    }

    aud_error_t GetAddress (bool remote, aud_sockaddr* out) const
    {
        if (state != TLS_TCP_CLIENT_CONNECTED || connection == nullptr)
            return AUD_ERR_NOTCONN;

        return connection->getEndpoint (remote, out);
    }

    void SetListener (std::shared_ptr<ITlsTcpClientListener> newListener)   { listener = std::move (newListener); }

    void AttachConnection (std::shared_ptr<tls_tcp_connection> newConnection)
    {
        connection = std::move (newConnection);
        state = TLS_TCP_CLIENT_CONNECTING;
    }

    EventQueue* GetEventQueue() const   { return events.get(); }

    //==============================================================================
    // From the connection's thread: each report waits in the queue for the kit's thread.
    void onError (tls_tcp_connection*, ErrorType) override
    {
        defer ([] (Impl& self) { self.to_disconnected_state(); });
    }

    void onActive (tls_tcp_connection*) override
    {
        defer ([] (Impl& self)
        {
            self.state = TLS_TCP_CLIENT_CONNECTED;

            if (self.listener != nullptr)
                self.listener->OnStateChanged (TLS_TCP_CLIENT_CONNECTED);
        });
    }

    void onMessage (tls_tcp_connection*, const message_header_t& header, std::vector<signed char> payload) override
    {
        const unsigned int type = header.type;
        auto shared = std::make_shared<std::vector<signed char>> (std::move (payload));

        defer ([type, shared] (Impl& self)
        {
            if (self.listener != nullptr)
                self.listener->OnMessage (type, *shared);
        });
    }

private:
    template <typename Call>
    void defer (Call call)
    {
        if (events == nullptr)
            return;

        std::weak_ptr<Impl> weak = weak_from_this();

        events->Push ([weak, call]
        {
            if (auto self = weak.lock())
                if (! self->stopping)
                    call (*self);
        });
    }

    void to_disconnected_state()
    {
        if (state != TLS_TCP_CLIENT_CONNECTING && state != TLS_TCP_CLIENT_CONNECTED)
            return;

        if (connection != nullptr)
        {
            connection->close();
            connection.reset();
        }

        stopping = true;

        if (events != nullptr)
            events->Clear();

        stopping = false;
        state = TLS_TCP_CLIENT_DISCONNECTED;

        if (listener != nullptr)
            listener->OnStateChanged (TLS_TCP_CLIENT_DISCONNECTED);
    }

    bool stopping = false;
    std::shared_ptr<tls_tcp_connection> connection;
    std::shared_ptr<ITlsTcpClientListener> listener;
    int state = TLS_TCP_CLIENT_DISCONNECTED;
    std::shared_ptr<EventQueue> events;
};

//==============================================================================
/** Passes the client's reports on to the handle's callbacks. */
class TlsTcpClientEventProxy : public ITlsTcpClientListener
{
public:
    explicit TlsTcpClientEventProxy (tls_tcp_client* owner) : handle (owner) {}

    void OnStateChanged (int state) override;
    void OnMessage (unsigned int type, const std::vector<signed char>& payload) override;

private:
    tls_tcp_client* handle;
};

struct tls_tcp_client
{
    std::shared_ptr<TlsTcpClient> client;
    std::shared_ptr<TlsTcpClientEventProxy> proxy;
    void* user;
    tls_tcp_client_state_fn onState;
    tls_tcp_client_message_fn onMessage;
};

void TlsTcpClientEventProxy::OnStateChanged (int state)
{
    if (state >= TLS_TCP_CLIENT_DISCONNECTED && state <= TLS_TCP_CLIENT_CONNECTED && handle->onState != nullptr)
        handle->onState (handle, state, handle->user);
}

void TlsTcpClientEventProxy::OnMessage (unsigned int type, const std::vector<signed char>& payload)
{
    if (handle->onMessage != nullptr)
        handle->onMessage (handle, type, payload.data(), (std::uint32_t) payload.size(), handle->user);
}

//==============================================================================
std::vector<signed char> tls_tcp_frame_encode (unsigned int type, const std::vector<signed char>& payload)
{
    std::vector<signed char> frame (TLS_TCP_FRAME_HEAD_SIZE + payload.size());
    auto* head = reinterpret_cast<std::uint8_t*> (frame.data());
    const std::uint8_t marker[4] = { 0xB9, 0x1A, 0x37, 0x26 };
    std::memcpy (head, marker, sizeof (marker));
    ddp_put_u32 (head + 4, type);
    ddp_put_u32 (head + 8, (std::uint32_t) payload.size());

    if (! payload.empty())
        std::memcpy (head + TLS_TCP_FRAME_HEAD_SIZE, payload.data(), payload.size());

    return frame;
}

aud_error_t tls_tcp_client_new (aud_env* env, tls_tcp_client** out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;

    try
    {
        auto client = std::make_shared<TlsTcpClient>();
        client->impl = std::make_shared<TlsTcpClient::Impl> (env);

        auto* handle = new tls_tcp_client {};
        handle->client = client;
        handle->proxy = std::make_shared<TlsTcpClientEventProxy> (handle);
        client->impl->SetListener (handle->proxy);
        *out = handle;
        return AUD_SUCCESS;
    }
    catch (...)
    {
        return AUD_ERR_FAULT;
    }
}

void tls_tcp_client_delete (tls_tcp_client** client)
{
    if (client == nullptr || *client == nullptr)
        return;

    tls_tcp_client* handle = *client;

    // Tearing down reports nothing.
    if (handle->client != nullptr && handle->client->impl != nullptr)
        handle->client->impl->SetListener (nullptr);

    handle->client.reset();
    handle->proxy.reset();
    delete handle;
    *client = nullptr;
}

aud_error_t tls_tcp_client_set_user (tls_tcp_client* client, void* user)
{
    if (client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    client->user = user;
    return AUD_SUCCESS;
}

void tls_tcp_client_register_on_state_changed_cb (tls_tcp_client* client, tls_tcp_client_state_fn fn)
{
    if (client != nullptr)
        client->onState = fn;
}

void tls_tcp_client_register_on_message_cb (tls_tcp_client* client, tls_tcp_client_message_fn fn)
{
    if (client != nullptr)
        client->onMessage = fn;
}

aud_error_t tls_tcp_client_initialise (tls_tcp_client* client)
{
    if (client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    return tls_tcp_client_initialise_with_dir (client, ".");
}

aud_error_t tls_tcp_client_initialise_with_dir (tls_tcp_client* client, const char* directory)
{
    if (client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    try
    {
        client->client->impl->Initialise (directory != nullptr ? directory : "");
        return AUD_SUCCESS;
    }
    catch (const std::system_error& e)
    {
        return aud_error_from_system_error (e.code().value() & 0xFFF);
    }
    catch (const std::exception& e)
    {
        std::printf ("Failed to initialise tls_tcp_client: %s\n", e.what());
        return AUD_ERR_FAULT;
    }
    catch (...)
    {
        return AUD_ERR_FAULT;
    }
}

void tls_tcp_client_enqueue_message (tls_tcp_client* client, unsigned int type, const void* data, std::uint32_t length)
{
    if (client == nullptr)
        return;

    try
    {
        const auto* bytes = static_cast<const signed char*> (data);
        std::vector<signed char> payload;

        if (bytes != nullptr && length > 0)
            payload.assign (bytes, bytes + length);

        client->client->impl->EnqueueMessage (type, payload);
    }
    catch (...)
    {
        // Out of memory for the copy: the message is lost, as it would be on a dropped link.
    }
}

aud_error_t tls_tcp_client_get_address (tls_tcp_client* client, int remote, aud_sockaddr* out)
{
    if (client == nullptr)
        return AUD_ERR_NOTCONN;

    return client->client->impl->GetAddress (remote != 0, out);
}

aud_error_t tls_tcp_client_get_sockets (tls_tcp_client* client, dante_sockets* sockets)
{
    if (client == nullptr || sockets == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const EventQueue* events = client->client->impl->GetEventQueue();

    if (events == nullptr)
        return AUD_ERR_NOTINITIALISED;

    return dante_sockets_add_read (sockets, events->GetSignalSocket());
}

aud_error_t tls_tcp_client_process (tls_tcp_client* client, dante_sockets*)
{
    if (client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    EventQueue* events = client->client->impl->GetEventQueue();

    if (events == nullptr)
        return AUD_ERR_NOTINITIALISED;

    try
    {
        events->Process();
        return AUD_SUCCESS;
    }
    catch (...)
    {
        return AUD_ERR_FAULT;
    }
}

void tls_tcp_client_attach_connection (tls_tcp_client* client, std::shared_ptr<tls_tcp_connection> connection)
{
    if (client != nullptr)
        client->client->impl->AttachConnection (std::move (connection));
}

std::shared_ptr<tls_tcp_connection_cb> tls_tcp_client_connection_callbacks (tls_tcp_client* client)
{
    if (client == nullptr)
        return nullptr;

    return client->client->impl;
}
