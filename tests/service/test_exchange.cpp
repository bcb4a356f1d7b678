// SPDX-FileCopyrightText: 2026 Tolvane Brevok contributors
// SPDX-License-Identifier: MIT

#include "ServiceStage.h"
#include "support/FolderTest.h"
#include "support/InRow.h"
#include "support/Table.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace brevok;
using namespace brevok::testing;
using namespace Qt::StringLiterals;
using Stage = ServiceStage;

using Fault = Response::Fault;

namespace {

constexpr int tooLong = -1103;
constexpr int tooSlow = -2; // not what makes a session send again
constexpr int lost = -1005;
constexpr int badReply = -1011;
constexpr int notGzip = -1016;
constexpr int ledAway = -1010;
constexpr int refused = 1; // with whatever error

/// A proxy that gives every connection the same answer, and with a good one leads on to one port of this
/// machine.
class Proxy final : public QTcpServer {
public:
    Proxy(const QByteArray &answer, quint16 target)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this, answer, target] {
            QTcpSocket *in = nextPendingConnection();
            connect(
                in, &QTcpSocket::readyRead, this,
                [this, in, answer, target] {
                    asked += in->readAll();
                    if (answer.contains(" 200 ")) {
                        leadOn(in, target);
                    }
                    in->write(answer);
                },
                Qt::SingleShotConnection);
        });
    }
    QByteArray asked;

private:
    static void leadOn(QTcpSocket *in, quint16 target)
    {
        auto *out = new QTcpSocket(in);
        out->connectToHost(QHostAddress::LocalHost, target);
        connect(out, &QTcpSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
        connect(in, &QTcpSocket::readyRead, out, [in, out] { out->write(in->readAll()); });
    }
};

} // namespace

class ExchangeTest : public FolderTest {
    Q_OBJECT

private Q_SLOTS:
    // The error that comes of it (0: none), and the body.
    void replies_data()
    {
        const Table<Response, int, QByteArray> row;
        const QByteArray body = sampleBody();
        const QByteArray hello =
            QByteArray::fromHex("1f8b0800000000000203cb48cdc9c9070086a6103605000000"); // as gzip
        const auto gzip = [](const QByteArray &sent) {
            return Response{.headers = {{"Content-Encoding", "gzip"}}, .body = sent};
        };
        row("empty", Response::ok({}), 0, {});
        row("500", Response::of(500, body), 0, body);
        row("401 that asks for more",
            {.status = 401, .headers = {{"WWW-Authenticate", "NTLM"}}, .body = body}, 0, body);
        row("gzip", {.body = body, .gzip = true}, 0, body);
        const QByteArray full(131072, ' ');
        row("gzip, twice as large as what unpacks it", {.body = full, .gzip = true}, 0, full);
        const QByteArray dull(20000000, 'x');
        row("gzip, very repetitive", {.body = dull, .gzip = true}, 0, dull);
        row("gzip of two members", gzip(hello + hello), 0, "hellohello");
        row("gzip, the second member cut short", gzip(hello + hello.chopped(1)), lost, {});
        row("gzip, and more behind it", gzip(hello + "garbage"), notGzip, "hello");
        row("gzip by name alone", gzip("[1, 2, 3]"), notGzip, "[1, 2, 3]");
        row("gzip of nothing", gzip({}), 0, {});
        row("silent", Response::silent(), timedOutCode, {});
        row("reset", Response::reset(), lost, {});
        row("hangs up", Response::hangUp(), lost, {});
        row("cut short", {.body = body, .fault = Fault::Close, .faultAfter = 500}, lost, {});

        row("five redirects", Response::redirect("/chain?0"), 0, "end");
        row("six redirects", Response::redirect("/chain?-1"), -1007, {});
        row("redirect without TLS", Response::redirect("http://localhost:9/"), -1, {});
        row("redirect to no address", Response::redirect("http://[::1"), -1, {});
        row("redirect without an address", Response::of(302, body), 0, body);
    }

    void replies()
    {
        const auto [response, code, body] = columns<Response, int, QByteArray>();
        Stage stage(TestCertificates::shared().valid(), code == timedOutCode ? shortTimeout : patient);
        stage.server.on(u"/list"_s, response);
        stage.server.on(u"/chain"_s, [](const Request &request) {
            const int hop = request.target.split('?').last().toInt() + 1;
            return hop > 4 ? Response::ok("end") : Response::redirect("chain?" + QByteArray::number(hop));
        });
        const ServiceReply reply = stage.list(u"/list"_s);
        QCOMPARE(reply.error.value_or(BrevokError()).code, code);
        QCOMPARE(reply.error.has_value(), code != 0);
        QCOMPARE(reply.body, body);
        QVERIFY(code != 0 || reply.status == (body == "end" ? 200 : response.status));
        QVERIFY(stage.server.requests(u"/list"_s).size() <= 1); // 0 where the short time was over before
    }

    void heads_data()
    {
        const Table<QByteArray, int> row;
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        const QByteArray two = "Content-Length: 2\r\n\r\n{}";
        const QByteArray cookie = "Set-Cookie: a=" + QByteArray(3000, 'x') + "\r\n";
        const QByteArray goOn = "HTTP/1.1 100 Continue\r\n\r\n";

        row("odd case", "HTTP/1.1 200\r\ncOnTeNt-LeNgTh:2\r\n\r\n{}", 0);
        row("folded", ok + "X-Long: a\r\n b\r\n\tc\r\n" + two, 0);
        row("80 large cookies", ok + cookie.repeated(80) + two, 0);
        row("90 large cookies", ok + cookie.repeated(90) + two, tooLong);
        row("a line without end", ok + "X-Long: " + QByteArray(8000000, 'x'), tooLong);
        row("continue", goOn.repeated(500) + ok + two, 0);
        row("continue without end", goOn.repeated(100000), tooLong);
        row("hints", "HTTP/1.1 103 Early Hints\r\nX-Hint: 1\r\n\r\n" + ok + two, 0);
        row("fields behind the body",
            "HTTP/1.1 302 Found\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\nLocation: /x\r\n\r\n",
            0);
        row("switching protocols", "HTTP/1.1 101 Switching\r\nUpgrade: websocket\r\n\r\n", refused);
        row("nothing", "\r\n", refused);
        row("cut short", ok + "X-Field: a\r\n", lost);
        row("cut short in the first line", "HTTP/1.1 200 O", refused);
        row("version 3", "HTTP/3.0 200 OK\r\n" + two, badReply);
        row("another protocol", "ICY 200 OK\r\n\r\nmusic", badReply);
        row("status of five digits", "HTTP/1.1 20000 OK\r\n" + two, badReply);
        row("no status", "HTTP/1.1 OK\r\n" + two, badReply);
        row("moved, but where", "HTTP/1.1 307 Moved\r\nLocation: \r\n" + two, 0);
    }

    void heads()
    {
        const auto [raw, code] = columns<QByteArray, int>();
        Stage stage;
        stage.server.on(u"/odd"_s, Response::garbage(raw));
        const ServiceReply reply = post(stage, stage.server.url(u"/odd"_s));
        QCOMPARE(reply.error.has_value(), code != 0);
        QCOMPARE(code == refused ? code : reply.error.value_or(BrevokError()).code, code);
        QCOMPARE(reply.body, code == 0 ? "{}"_ba : ""_ba);
        QVERIFY(!reply.error || !reply.error->description.isEmpty());
        QCOMPARE(stage.server.requests().size(), 1);
    }

    void aDrippingBodyEnds()
    {
        Stage stage;
        QVERIFY(stage.network.request({}).limits.wholeMs > 0); // where nobody asks for one, too
        stage.server.on(u"/drip"_s, {.body = QByteArray(1000000, ' '), .dripMs = 20});
        const ServiceReply reply = post(stage, stage.server.url(u"/drip"_s),
            [](ExchangeRequest &request) { request.limits.wholeMs = 500; });
        QCOMPARE(reply.error.value_or(BrevokError()).code, tooSlow);
        QCOMPARE(reply.error.value_or(BrevokError()).description, u"The request timed out."_s);
        QCOMPARE(stage.server.requests().size(), 1);
    }

    void redirectsOfAPost()
    {
        const QList<std::tuple<const char *, int, int>> rows{
            {"303", 303, ledAway}, {"307", 307, 0}, {"308, elsewhere", 308, ledAway}};
        for (const auto &[name, status, code] : rows) {
            const InRow in(name);
            Stage stage;
            FaultServer elsewhere;
            elsewhere.on(u"/there"_s, Response::ok("{}"));
            stage.server.on(u"/there"_s, Response::ok("{}"));
            const QUrl target = (status == 308 ? elsewhere : stage.server).url(u"/there"_s);
            stage.server.on(u"/report"_s, Response::redirect(target.toEncoded(), status));
            QCOMPARE(post(stage, stage.server.url(u"/report"_s)).error.value_or(BrevokError()).code, code);
            QVERIFY(elsewhere.requests().isEmpty());
            QCOMPARE(stage.server.requests(u"/there"_s).value(0).body,
                code == 0 ? R"({"password":"secret"})"_ba : ""_ba);
        }
    }

    // The connection was kept, and breaks when the request is there: what the server did with it is unknown.
    void aBrokenConnectionIsNoReasonToSendAgain()
    {
        Stage stage;
        stage.server.on(u"/signin"_s, Response::reset());
        QCOMPARE(stage.list(u"/list"_s).body, "[]"_ba);
        QCOMPARE(post(stage, stage.server.url(u"/signin"_s)).error.value_or(BrevokError()).code, lost);
        QCOMPARE(stage.server.requests(u"/signin"_s).size(), 1);
    }

    void proxies_data()
    {
        const Table<QByteArray, int> row;
        row("leads there", "HTTP/1.1 200 OK\r\n\r\n", 0);
        row("hangs", {}, timedOutCode);
        row("refuses", "HTTP/1.1 403 No\r\nContent-Length: 6\r\n\r\n<html>", -1004);
        row("asks for a password",
            "HTTP/1.1 407 Who\r\nProxy-Authenticate: Basic realm=x\r\nContent-Length: 0\r\n\r\n", -1004);
    }

    void proxies()
    {
        const auto [answer, code] = columns<QByteArray, int>();
        Stage stage(TestCertificates::shared().leaf({u"service.example"_s, u"localhost"_s}));
        stage.server.on(u"/signin"_s, Response::ok("{}"));
        const Proxy proxy(answer, stage.server.port());
        qputenv("https_proxy", "http://ada:pass@127.0.0.1:" + QByteArray::number(proxy.serverPort()));
        const ServiceReply reply =
            post(stage, QUrl(u"https://service.example/signin"_s), [code = code](ExchangeRequest &request) {
                request.limits.silenceMs = code == timedOutCode ? shortTimeout : patient;
            });
        const ServiceReply near = stage.list(u"/list"_s);
        qunsetenv("https_proxy");
        QCOMPARE(reply.error.value_or(BrevokError()).code, code);
        QCOMPARE(reply.status, code == 0 ? 200 : 0);
        QCOMPARE(near.body, "[]"_ba); // this machine is asked without it
        QVERIFY2(proxy.asked.startsWith("CONNECT service.example:443 HTTP/1.1\r\n"), proxy.asked);
        QCOMPARE(proxy.asked.count("CONNECT "), 1);
        QVERIFY(!proxy.asked.contains("secret"));
    }

    void whatIsSent()
    {
        Stage stage;
        stage.server.on(u"/a"_s, Response::ok("{}"));
        post(stage, stage.server.url(u"/a"_s), [](ExchangeRequest &request) {
            request.headers.emplaceBack("Cookie", "SessionId=a\r\nX-Forged: 1");
        });
        const Request request = stage.server.requests().value(0);
        QVERIFY(QRegularExpression(u"^TolvaneBrevok/[0-9.]+$"_s)
                    .match(QString::fromLatin1(request.header("User-Agent")))
                    .hasMatch());
        QList<QByteArray> names;
        for (const auto &[name, value] : request.headers) {
            names.append(name);
        }
        QCOMPARE(names,
            (QList<QByteArray>{"Host", "User-Agent", "Content-Type", "Accept-Encoding", "Content-Length"}));
    }

private:
    ServiceReply post(
        Stage &stage, const QUrl &url, const std::function<void(ExchangeRequest &)> &change = {})
    {
        ExchangeRequest request = stage.network.request(url);
        request.method = "POST";
        request.headers = {{"Content-Type", "application/json"}};
        request.body = R"({"password":"secret"})";
        if (change) {
            change(request);
        }
        return stage.send(request);
    }
};

QTEST_GUILESS_MAIN(ExchangeTest)
#include "test_exchange.moc"
