/*
 * Puts the server side of TLS on a loopback socket, with a key and self-signed certificate made in
 * memory. The constructor builds both once; each accept then runs a handshake on one socket and
 * returns a connection that reads and writes through it. The connections use the socket's
 * descriptor without closing it, so the socket must stay open as long as they do.
 */
#include "XLoopbackConnection.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace
{
    void setReceiveTimeout (int fd, int ms)
    {
        // Splits milliseconds into seconds and microseconds: 2500 gives 2 s and 500000 us.
        timeval tv { ms / 1000, (ms % 1000) * 1000 };
        ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof (tv));
        ::setsockopt (fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof (tv));
    }

    class TLSConnection : public XLoopbackConnection
    {
    public:
        TLSConnection (SSL* s, int descriptor) : ssl (s), fd (descriptor) {}

        ~TLSConnection() override
        {
            SSL_shutdown (ssl);
            SSL_free (ssl);
        }

        int read (void* buffer, int maxBytes, int waitMs) override
        {
            // Bytes OpenSSL has already decrypted no longer make the descriptor readable, so
            // polling with some pending could wait for data that is already here.
            if (SSL_pending (ssl) == 0)
            {
                pollfd p { fd, POLLIN, 0 };
                const int ready = ::poll (&p, 1, waitMs);

                if (ready == 0)
                    return 0;

                if (ready < 0)
                    return -1;
            }

            const int got = SSL_read (ssl, buffer, maxBytes);

            if (got > 0)
                return got;

            // A readable socket may hold only part of a record; when the rest misses the socket
            // timeout, that counts as nothing yet (0), while a closed or broken connection gives
            // -1.
            const int error = SSL_get_error (ssl, got);
            return (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) ? 0 : -1;
        }

        bool write (const void* data, int numBytes) override
        {
            auto* bytes = static_cast<const char*> (data);

            while (numBytes > 0)
            {
                const int sent = SSL_write (ssl, bytes, numBytes);

                if (sent <= 0)
                    return false;

                bytes += sent;
                numBytes -= sent;
            }

            return true;
        }

    private:
        SSL* ssl;
        int fd;
    };
}

struct XLoopbackTLSContext::Pimpl
{
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    SSL_CTX* context = nullptr;

    // The free functions accept null, so a make() that stopped halfway is cleaned up too.
    ~Pimpl()
    {
        SSL_CTX_free (context);
        X509_free (certificate);
        EVP_PKEY_free (key);
    }

    bool make()
    {
        key = EVP_EC_gen ("P-256");
        certificate = X509_new();

        if (key == nullptr || certificate == nullptr)
            return false;

        // Versions count from zero, so 2 is X.509 v3, the one that allows extensions.
        X509_set_version (certificate, 2);
        ASN1_INTEGER_set (X509_get_serialNumber (certificate), 1);
        X509_gmtime_adj (X509_getm_notBefore (certificate), -3600);
        X509_gmtime_adj (X509_getm_notAfter (certificate), 24 * 3600);
        X509_set_pubkey (certificate, key);

        auto* name = X509_get_subject_name (certificate);
        X509_NAME_add_entry_by_txt (name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*> ("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name (certificate, name);

        X509V3_CTX v3;
        X509V3_set_ctx_nodb (&v3);
        X509V3_set_ctx (&v3, certificate, certificate, nullptr, nullptr, 0);

        if (auto* san = X509V3_EXT_conf_nid (nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1"))
        {
            // Adds a copy, so san is still ours to free.
            X509_add_ext (certificate, san, -1);
            X509_EXTENSION_free (san);
        }

        // The signature covers the fields set above, so it comes after them; failure is returned
        // as 0.
        if (X509_sign (certificate, key, EVP_sha256()) <= 0)
            return false;

        context = SSL_CTX_new (TLS_server_method());

        return context != nullptr
            && SSL_CTX_use_certificate (context, certificate) == 1
            && SSL_CTX_use_PrivateKey (context, key) == 1;
    }
};

XLoopbackTLSContext::XLoopbackTLSContext() : pimpl (std::make_unique<Pimpl>())
{
    // A client that drops the connection mid-handshake must not end the test
    // program through SIGPIPE: OpenSSL writes with plain write().
    ::signal (SIGPIPE, SIG_IGN);

    if (! pimpl->make())
        pimpl.reset();
}

XLoopbackTLSContext::~XLoopbackTLSContext() = default;

bool XLoopbackTLSContext::isValid() const noexcept
{
    return pimpl != nullptr;
}

std::unique_ptr<XLoopbackConnection> XLoopbackTLSContext::accept (juce::StreamingSocket& socket)
{
    if (pimpl == nullptr)
        return {};

    const int fd = socket.getRawSocketHandle();
    auto* ssl = SSL_new (pimpl->context);

    if (ssl == nullptr)
        return {};

    setReceiveTimeout (fd, 2000);
    SSL_set_fd (ssl, fd);

    if (SSL_accept (ssl) != 1)
    {
        ++failures;
        // The error queue belongs to the thread; entries left here would distort a later
        // SSL_get_error on another connection.
        ERR_clear_error();
        SSL_free (ssl);
        return {};
    }

    setReceiveTimeout (fd, 2000);
    return std::make_unique<TLSConnection> (ssl, fd);
}
