# Tarnwick's downloader launcher.
#
# Tarnwick installs this file as "<engine folder>/downloader-dlp/downloader"
# when it is missing and runs it with "python3 -I <this file> <options>".
# It runs a downloader that an engine pack placed beside it in this folder
# (a "yt_dlp" package folder or a "yt-dlp" zip application) when there is
# one and it imports, and the system's yt_dlp module otherwise.
#
# Tarnwick passes the same options to every version of the downloader; the
# ones the running version does not know are dropped here, silently (the
# error stream is read by Tarnwick, so nothing may be written to it).
import importlib
import os
import re
import shutil
import signal
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# Options that take a value and that older downloaders may not know: when
# one of them is dropped, its value goes with it.
VALUE_OPTIONS = {
    "--plugin-dirs",
    "--js-runtimes",
    "--remote-components",
    "--impersonate",
}


# Tarnwick runs this file as the leader of a process group of its own. A
# hard end of Tarnwick (a crash, kill -9) must not leave the downloader's own
# children behind (its ffmpeg would go on writing into the temp folder that
# the next start resumes from), so when Tarnwick goes this process ends its
# whole group. The kernel tells of the parent's end with this signal.
PARENT_GONE = signal.SIGHUP
PR_SET_PDEATHSIG = 1


def end_group(*_):
    os.killpg(os.getpgrp(), signal.SIGKILL)


def end_with_parent():
    if os.getpgrp() != os.getpid():
        return      # run by hand, inside someone else's group
    signal.signal(PARENT_GONE, end_group)
    signal.pthread_sigmask(signal.SIG_UNBLOCK, {PARENT_GONE})
    try:
        import ctypes
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.prctl(PR_SET_PDEATHSIG, int(PARENT_GONE), 0, 0, 0) != 0:
            return
    except Exception:
        return
    # A parent that went before the signal was asked for sends none.
    parent = os.environ.get("TARNWICK_PID", "")
    if parent.isdigit() and os.getppid() != int(parent):
        end_group()


def use_pack():
    """Puts the pack first on the module path when it imports; returns "none",
    "used" or "broken". A pack that lost a module, or was cut short, must not
    stand in for the system's downloader: it is taken back out whole."""
    package = os.path.join(HERE, "yt_dlp", "__init__.py")
    zipapp = os.path.join(HERE, "yt-dlp")
    if os.path.isfile(package):
        place = HERE
    elif os.path.isfile(zipapp):
        place = zipapp
    else:
        return "none"
    sys.path.insert(0, place)
    inside = os.path.join(os.path.abspath(place), "")
    try:
        import yt_dlp
        # A run builds the extractor list first thing; so does this.
        extractor = importlib.import_module("yt_dlp.extractor")
        generate = getattr(extractor, "gen_extractor_classes", None)
        if generate:
            generate()
        if os.path.abspath(yt_dlp.__file__).startswith(inside):
            return "used"
    except (Exception, SystemExit):
        pass
    sys.path.remove(place)
    for name, module in list(sys.modules.items()):
        where = getattr(module, "__file__", None)
        if (name == "yt_dlp" or name.startswith("yt_dlp.")
                or (where and os.path.abspath(where).startswith(inside))):
            del sys.modules[name]
    sys.path_importer_cache.pop(place, None)
    importlib.invalidate_caches()
    return "broken"


def known_options(args):
    try:
        from yt_dlp.options import create_parser
        parser = create_parser()
    except Exception:
        return args
    out = []
    i = 0
    while i < len(args):
        arg = args[i]
        if arg == "--":
            out.extend(args[i:])
            break
        if arg.startswith("--"):
            name = arg.split("=", 1)[0]
            if not parser.has_option(name):
                i += 1
                if "=" not in arg and name in VALUE_OPTIONS and i < len(args):
                    i += 1
                continue
            option = parser.get_option(name)
            out.append(arg)
            i += 1
            # Keep the option's own values, whatever they look like.
            if "=" not in arg and option.takes_value():
                nargs = option.nargs or 1
                out.extend(args[i:i + nargs])
                i += nargs
            continue
        out.append(arg)
        i += 1
    return out


def option_value(args, name):
    for i, arg in enumerate(args):
        if arg == "--":
            break
        if arg == name and i + 1 < len(args):
            return args[i + 1]
        if arg.startswith(name + "="):
            return arg[len(name) + 1:]
    return None


def keep_ffmpeg_to_the_proxy(args):
    # The downloader hands some streams to ffmpeg, whose web reader knows
    # HTTP proxies only: given a SOCKS5 one it connects directly. Such a
    # download fails here rather than going around the user's proxy.
    proxy = option_value(args, "--proxy") or ""
    if not proxy.lower().startswith("socks"):
        return
    try:
        from yt_dlp.downloader.external import FFmpegFD
    except Exception:
        return

    def refuse(self, filename, info_dict):
        self.report_error("ffmpeg cannot reach the web through a SOCKS5 proxy; "
                          "the stream is not downloaded without the proxy")
        return False

    FFmpegFD.real_download = refuse


def keep_to_the_entry_given(args):
    # An entry given whole ("--load-info-json") is fetched from what it holds
    # or not at all: after some failures yt-dlp would load its page again
    # and take whatever entry that lists first. A format it cannot choose
    # for the entry is said as it is for an address, not as a traceback.
    if option_value(args, "--load-info-json") is None:
        return
    try:
        from yt_dlp.YoutubeDL import YoutubeDL
        from yt_dlp.utils import ExtractorError
    except Exception:
        return
    load = YoutubeDL.download_with_info_file

    def download_with_info_file(self, info_filename):
        def refuse(url_list):
            self.report_error("the entry given could not be fetched; its page is not loaded again")
            return getattr(self, "_download_retcode", 1)

        self.download = refuse
        try:
            return load(self, info_filename)
        except ExtractorError as e:
            self.report_error(str(e))
            return getattr(self, "_download_retcode", 1)

    YoutubeDL.download_with_info_file = download_with_info_file


def the_page():
    """The address of the page Tarnwick runs the downloader for, as the user
    gave it (with a user and password, when there are any). It comes in the
    environment, which no other user of the machine reads, and goes no
    further: the downloader's own children do not need it."""
    return os.environ.pop("TARNWICK_PAGE", "")


def site_of(address):
    """The site of an address, as a browser tells one origin from another:
    its scheme, host and port (a scheme's own port is the same site
    written either way). A password given for an https page never goes to
    an http address of its host, where anyone on the way reads it."""
    try:
        from urllib.parse import urlsplit
        parts = urlsplit(address)
        scheme = parts.scheme.lower()
        host = parts.hostname
        port = parts.port
    except (ValueError, TypeError, AttributeError):
        return None
    if not host:
        return None
    if port is None:
        port = {"http": 80, "https": 443}.get(scheme)
    return (scheme, host.lower(), port)


# "scheme://user:password@", also as yt-dlp writes an address into a file
# name ("http：⧸⧸user：password@"). The user info runs to the last "@"
# before the path, whatever it holds: RFC 3986 lets it hold the
# sub-delimiters ("!$&'()*+,;=") and percent escapes as they stand.
USER_INFO = re.compile(r"([A-Za-z][A-Za-z0-9+.-]*[:\uff1a](?://|\u29f8\u29f8))[^\s/?#\"\\<>\u29f8]*@")


def without_user_info(text):
    return USER_INFO.sub(r"\1", text) if "@" in text else text


def basic_credentials(address, as_written=False):
    """The Authorization values made of the user and password in an
    address: as they stand in it (as yt-dlp makes it), and decoded."""
    try:
        import base64
        from urllib.parse import unquote, urlsplit
        parts = urlsplit(address)
        if parts.username is None:
            return set()
        pairs = {(parts.username, parts.password or "")}
        if not as_written:
            pairs.add((unquote(parts.username), unquote(parts.password or "")))
    except (ValueError, TypeError):
        return set()
    return {"Basic " + base64.b64encode(("%s:%s" % pair).encode()).decode() for pair in pairs}


def path_matches(request_path, cookie_path):
    # RFC 6265's path-match: the cookie's path, or a path below it.
    cookie_path = cookie_path or "/"
    return request_path == cookie_path or (request_path.startswith(cookie_path) and (
        cookie_path.endswith("/") or request_path[len(cookie_path)] == "/"))


def cookie_goes_to(cookie, address):
    """Whether a browser sends the cookie with a request to address: a
    host-only cookie (a file's line that does not take in subdomains, or
    one a site set without a domain) to its host alone, a domain cookie to
    its domain and the hosts under it, one marked Secure over https only,
    and each within its path."""
    try:
        from urllib.parse import urlsplit
        parts = urlsplit(address)
        scheme = parts.scheme.lower()
        host = (parts.hostname or "").lower()
    except (ValueError, TypeError, AttributeError):
        return False
    if not host or scheme not in ("http", "https"):
        return False
    if cookie.secure and scheme != "https":
        return False
    domain = (cookie.domain or "").lower()
    if cookie.domain_specified or domain.startswith("."):
        domain = domain.lstrip(".")
        if not (host == domain or host.endswith("." + domain)):
            return False
    # Python files a host-only cookie of a host without a dot under
    # "<host>.local".
    elif host != domain and not ("." not in host and domain == host + ".local"):
        return False
    return path_matches(parts.path or "/", cookie.path)


def browser_cookie_rules():
    """The cookie jar's rules with a browser's on top: Python's own send a
    host-only cookie to every host under its host too."""
    import http.cookiejar

    class BrowserRules(http.cookiejar.DefaultCookiePolicy):
        def return_ok(self, cookie, request):
            return (cookie_goes_to(cookie, request.get_full_url())
                    and super().return_ok(cookie, request))

    return BrowserRules()


def cookies_for(jar, address):
    """The Cookie header a browser sends to address of what the jar holds
    (the user's file's cookies and those the sites set), or None."""
    import urllib.request
    probe = urllib.request.Request(address)
    jar.add_cookie_header(probe)
    return probe.get_header("Cookie")


CREDENTIAL_HEADERS = ("Cookie", "Authorization")


def keep_secrets_to_their_sites(page):
    """yt-dlp puts the cookies it finds for a medium into a Cookie header of
    its own, and makes an Authorization header of the user and password of
    an address; Debian's copies both onto a redirect to any host, a medium's
    onto its fragments and subtitles wherever they are, and an address with
    its user and password into the Referer. Here each request carries the
    cookies a browser would send to its address (the user's file's and
    those the sites set, each by its own domain, host-only, path and Secure
    rules), a redirect to another site (another scheme, host or port)
    carries neither header, the user's password goes only to the page's
    own site, and there to every request, and no Referer names a user or
    password."""
    try:
        import urllib.request
        from yt_dlp.YoutubeDL import YoutubeDL
    except Exception:
        return
    site = site_of(page)
    passwords = basic_credentials(page)
    # yt-dlp drops the user and password of an address it was redirected
    # to, or read a medium's address from (its playlist): the page's site
    # gets them wherever it asks, as yt-dlp makes them of the page's own.
    login = basic_credentials(page, as_written=True)
    login = next(iter(login)) if login else None

    def guarded(jar, req):
        cookie = req.get_header("Cookie")
        if cookie is not None:
            # A pair no cookie of the jar's is named by was made by the
            # site's reader itself, for this request; the others go as the
            # jar's rules send them to this address, whatever address the
            # header was made for.
            names = {c.name for c in jar}
            made = [pair.strip() for pair in cookie.split(";")
                    if pair.strip() and pair.strip().partition("=")[0].strip() not in names]
            own = cookies_for(jar, req.full_url)
            req.remove_header("Cookie")
            sent = ([own] if own else []) + made
            if sent:
                req.add_header("Cookie", "; ".join(sent))
        host_site = site_of(req.full_url)
        if host_site != site and req.get_header("Authorization") in passwords:
            req.remove_header("Authorization")
        elif host_site == site and login and not req.has_header("Authorization"):
            req.add_header("Authorization", login)
        referer = req.get_header("Referer")
        if referer:
            req.add_header("Referer", without_user_info(referer))
        return req

    class SecretsGuard(urllib.request.BaseHandler):
        # Before the cookie jar's own step, which adds the cookies of the
        # address asked where no Cookie header is left.
        handler_order = 450

        def __init__(self, jar):
            self.jar = jar

        def http_request(self, req):
            return guarded(self.jar, req)

        https_request = http_request

    setup = getattr(YoutubeDL, "_setup_opener", None)
    if setup is not None:
        def setup_opener(self, *a, **kw):
            setup(self, *a, **kw)
            opener = getattr(self, "_opener", None)
            jar = getattr(self, "cookiejar", None)
            if opener is not None and jar is not None:
                # yt-dlp also asks the jar for a medium's cookies itself.
                jar.set_policy(browser_cookie_rules())
                opener.add_handler(SecretsGuard(jar))

        YoutubeDL._setup_opener = setup_opener
    try:
        from yt_dlp.utils import YoutubeDLRedirectHandler
    except Exception:
        return
    redirect = YoutubeDLRedirectHandler.redirect_request

    def redirect_request(self, req, fp, code, msg, headers, newurl):
        new = redirect(self, req, fp, code, msg, headers, newurl)
        if new is not None and site_of(new.full_url) != site_of(req.full_url):
            for name in CREDENTIAL_HEADERS:
                new.remove_header(name)
        return new

    YoutubeDLRedirectHandler.redirect_request = redirect_request


def trust_the_certificates_the_environment_names():
    """OpenSSL's clients trust the certificates that SSL_CERT_FILE and
    SSL_CERT_DIR name besides the system's (a company's own authority);
    Debian's yt-dlp loads the system's bundle by a fixed path and reads
    neither. Its checks stay as they are: this only adds authorities."""
    cafile = os.environ.get("SSL_CERT_FILE") or None
    capath = os.environ.get("SSL_CERT_DIR") or None
    cafile = cafile if cafile and os.path.isfile(cafile) else None
    capath = capath if capath and os.path.isdir(capath) else None
    if cafile is None and capath is None:
        return
    try:
        import ssl
        import urllib.request
        from yt_dlp.YoutubeDL import YoutubeDL
    except Exception:
        return
    setup = getattr(YoutubeDL, "_setup_opener", None)
    if setup is None:
        return

    def setup_opener(self, *a, **kw):
        setup(self, *a, **kw)
        opener = getattr(self, "_opener", None)
        for handler in getattr(opener, "handlers", []):
            context = getattr(handler, "_context", None)
            if isinstance(handler, urllib.request.HTTPSHandler) and isinstance(context, ssl.SSLContext) \
                    and context.verify_mode != ssl.CERT_NONE:
                try:
                    context.load_verify_locations(cafile=cafile, capath=capath)
                except (OSError, ssl.SSLError):
                    pass

    YoutubeDL._setup_opener = setup_opener


# An entry's names of files (and its own fields, "_" first), which the
# steps open: what the site said is elsewhere.
PATH_KEYS = {"filepath", "filename"}


def without_login(value, written):
    """value with no user and password of an address in any string of it,
    nor any of written (the page's user info, as yt-dlp writes it), but in
    the names of files."""
    if isinstance(value, dict):
        return {k: (v if (isinstance(k, str) and (k.startswith("_") or k in PATH_KEYS))
                    else without_login(v, written)) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return type(value)(without_login(v, written) for v in value)
    if isinstance(value, str):
        value = without_user_info(value)
        for form in written:
            value = value.replace(form, "")
    return value


def keep_secrets_out_of_the_file(page):
    """The steps after the download write what the entry holds into the
    file's tags and extended attributes (the generic extractor takes the
    uploader from the page's host, its user and password with it): they are
    given the entry without any address's user and password, nor the page's
    wherever it stands."""
    try:
        from urllib.parse import unquote, urlsplit
        from yt_dlp.YoutubeDL import YoutubeDL
        from yt_dlp.utils import sanitize_filename
        userinfo = urlsplit(page).netloc.rpartition("@")[0] if page else ""
    except Exception:
        return
    forms = {userinfo, unquote(userinfo)} if userinfo else set()
    # As it stands and decoded, and each as yt-dlp writes it into a file
    # name (a colon, an asterisk, a slash drawn wide) and the ids drawn
    # from one.
    forms |= {f.replace(":", "\uff1a") for f in forms} | {sanitize_filename(f) for f in forms}
    written = {f + "@" for f in forms if f}
    post_process = YoutubeDL.post_process

    def cleaned_post_process(self, filename, info, *a, **kw):
        return post_process(self, filename, without_login(info, written), *a, **kw)

    YoutubeDL.post_process = cleaned_post_process


def keep_secrets_off_tool_lines():
    """ffmpeg, run for a stream yt-dlp does not fetch itself, gets its address
    and request headers on its command line, which every user of the machine
    reads: there they go without a user, password or cookie (ffmpeg would
    also send its headers to every host the stream leads to)."""
    try:
        from yt_dlp.downloader.external import FFmpegFD
    except Exception:
        return
    call = FFmpegFD._call_downloader

    def without_credentials(fmt):
        fmt = dict(fmt)
        if isinstance(fmt.get("url"), str):
            fmt["url"] = without_user_info(fmt["url"])
        headers = fmt.get("http_headers")
        if isinstance(headers, dict):
            fmt["http_headers"] = {k: (without_user_info(v) if isinstance(v, str) else v)
                                   for k, v in headers.items()
                                   if not (isinstance(k, str) and k.title() in CREDENTIAL_HEADERS)}
        return fmt

    def call_downloader(self, tmpfilename, info_dict, *a, **kw):
        info = without_credentials(info_dict)
        if isinstance(info.get("requested_formats"), list):
            info["requested_formats"] = [without_credentials(f) if isinstance(f, dict) else f
                                         for f in info["requested_formats"]]
        return call(self, tmpfilename, info, *a, **kw)

    FFmpegFD._call_downloader = call_downloader


def site_login(page):
    """The page's own site and the user and password given with its
    address ("user:password"), or None: the entry Tarnwick writes holds no
    password, and only that site gets it."""
    try:
        from urllib.parse import urlsplit
        parts = urlsplit(page)
        if not page or parts.username is None:
            return None
        return site_of(page), parts.netloc.rpartition("@")[0]
    except Exception:
        return None


def of_the_site(address, site):
    """An address of the site that names no user of its own."""
    try:
        from urllib.parse import urlsplit
        return urlsplit(address).username is None and site_of(address) == site
    except ValueError:
        return False


def log_in_to_the_entry_given(args, page):
    """yt-dlp turns a password in an address into the Authorization header
    of each request to it. The addresses of the page's own site get it back
    here, as the analysis had them; the page's address itself, which goes
    into the file's tags, stays without."""
    login = site_login(page)
    if login is None or option_value(args, "--load-info-json") is None:
        return
    try:
        from urllib.parse import urlsplit
        from yt_dlp.YoutubeDL import YoutubeDL
    except Exception:
        return
    site, userinfo = login

    def with_login(value):
        if not of_the_site(value, site):
            return value
        parts = urlsplit(value)
        return parts._replace(netloc=userinfo + "@" + parts.netloc).geturl()

    def walk(value, key=None):
        if key == "http_headers":
            return value
        if isinstance(value, dict):
            return {k: walk(v, k) for k, v in value.items()}
        if isinstance(value, list):
            return [walk(v) for v in value]
        if isinstance(value, str) and key not in ("webpage_url", "original_url") and "://" in value:
            return with_login(value)
        return value

    process = YoutubeDL.process_ie_result

    def process_ie_result(self, ie_result, *a, **kw):
        return process(self, walk(ie_result), *a, **kw)

    YoutubeDL.process_ie_result = process_ie_result


def keep_the_cookie_file_whole():
    """yt-dlp writes the cookie file back when it ends, in place: a run that
    starts meanwhile (the downloads and the analysis's runs go several at
    once) reads it cut short, goes without the user's cookies, and writes
    that back. It is written beside here and put in the file's place in one
    step, so a run reads it whole, as before or as after."""
    try:
        import tempfile
        from yt_dlp.utils import YoutubeDLCookieJar
    except Exception:
        return
    save = YoutubeDLCookieJar.save

    def save_whole(self, filename=None, *args, **kwargs):
        target = filename if filename is not None else self.filename
        if not isinstance(target, str):
            return save(self, filename, *args, **kwargs)
        real = os.path.realpath(target)
        try:
            mode = os.stat(real).st_mode & 0o777
            fd, temp = tempfile.mkstemp(prefix=".tarnwick-cookies-", dir=os.path.dirname(real))
        except OSError:
            return save(self, filename, *args, **kwargs)
        try:
            try:
                os.fchmod(fd, mode)
            finally:
                os.close(fd)
            save(self, temp, *args, **kwargs)
            with open(temp, "rb+") as written:
                os.fsync(written.fileno())
            os.replace(temp, real)
        except BaseException:
            remove_quietly(temp)
            raise

    YoutubeDLCookieJar.save = save_whole


# A server that sends the whole file for a stretch asked of it is read no
# further into it than this.
KEPT_READ_AT_MOST = 64 * 1024 * 1024


def read_exactly(response, size, keep=True):
    """Up to size bytes of the response, or only how many came where keep
    is false: what leads up to a stretch is read past, not held."""
    got = bytearray()
    count = 0
    while count < size:
        piece = response.read(min(size - count, 1 << 16))
        if not piece:
            break
        count += len(piece)
        if keep:
            got += piece
    return bytes(got) if keep else count


# A part of a stream that came is continued only from the same file: one
# whose whole length is the length the part's first transfer was told, whose
# validator (ETag, Last-Modified) agrees where both are known, and whose
# bytes just before where the part ends are those that came. A preview cut
# from its video shares its first seconds byte for byte, so equal bytes in
# one stretch never decide alone; and an answer that is not the file (an
# error page, another status) tells nothing either way.


def header_of(response, name):
    headers = getattr(response, "headers", None)
    if headers is None:
        headers = response.info()
    value = headers.get(name) if headers is not None else None
    return value.strip() if isinstance(value, str) and value.strip() else None


def told_by(response):
    """What a response tells of the file it serves: its status, where its
    body begins and ends in the file, the file's whole length, its
    validators and type (None where not told)."""
    status = response.getcode()
    told = {"status": status, "start": None, "end": None, "length": None,
            "etag": header_of(response, "ETag"), "lastModified": header_of(response, "Last-Modified"),
            "type": header_of(response, "Content-Type")}
    # A body the server encodes is no count of the file's bytes.
    encoded = (header_of(response, "Content-Encoding") or "identity").lower() != "identity"
    size = header_of(response, "Content-Length") or ""
    size = int(size) if size.isdigit() and not encoded else None
    if status == 206:
        span = re.match(r"bytes\s+(\d+)-(\d+)/(\d+|\*)", header_of(response, "Content-Range") or "")
        if span:
            told["start"], told["end"] = int(span.group(1)), int(span.group(2))
            told["length"] = None if span.group(3) == "*" else int(span.group(3))
    elif status == 200:
        told["start"] = 0
        told["length"] = size
        told["end"] = None if size is None else size - 1
    return told


def origin_of(told):
    """What a first transfer keeps with its part: the length it was told,
    the validators and the type."""
    return {"length": told["length"], "etag": told["etag"], "lastModified": told["lastModified"],
            "type": told["type"]}


def kept_length(origin):
    length = (origin or {}).get("length")
    if isinstance(length, float) and length.is_integer():
        length = int(length)
    return length if isinstance(length, int) and not isinstance(length, bool) and length >= 0 else None


def media_type(value):
    return value.split(";")[0].strip().lower() if isinstance(value, str) and value.strip() else None


def strong_tag(value):
    # Only strong validators say the bytes are the same (as HTTP's If-Range).
    return value if isinstance(value, str) and value and not value.startswith("W/") else None


def against(origin, told):
    """Whether an answer may be the file a part came of, before its bytes
    are compared: "same" (nothing differs), "differs" (another whole
    length, another validator) or "untold" (no length kept or shown, not an
    answer of the file)."""
    if told["status"] not in (200, 206) or told["start"] is None:
        return "untold"
    length = kept_length(origin)
    if length is None or told["length"] is None:
        return "untold"
    kept, now = media_type(origin.get("type")), media_type(told["type"])
    if kept and now and kept != now:
        return "untold"
    if told["length"] != length:
        return "differs"
    for key, form in (("etag", strong_tag), ("lastModified", lambda v: v if isinstance(v, str) else None)):
        a, b = form(origin.get(key)), form(told[key])
        if a and b and a != b:
            return "differs"
    return "same"


def bytes_at(response, told, first, size):
    """The size bytes from first on of an answer told so, reading past what
    leads up to them where the server sent the file from its start; None
    where they cannot be had (the answer is not of them)."""
    if told["status"] == 206:
        if told["start"] != first:
            return None
    elif first > KEPT_READ_AT_MOST or read_exactly(response, first, keep=False) != first:
        return None
    got = read_exactly(response, size)
    return got if len(got) == size else None


def part_of(path, first, last):
    try:
        with open(path, "rb") as f:
            f.seek(first)
            got = f.read(last - first + 1)
    except (OSError, ValueError):
        return None
    return got if len(got) == last - first + 1 else None


# Bytes before the resume point asked again with a resume, to compare
# (KeptBytes::kResumeOverlap).
RESUME_OVERLAP = 64 * 1024


class NotContinued(Exception):
    def __init__(self, verdict):
        super().__init__(verdict)
        self.verdict = verdict


class AlreadyWhole(Exception):
    pass


class Transfer:
    """A media transfer of the downloader into the temp folder: the origin
    kept with its part, and the last bytes it read (a transfer asked in
    pieces goes on from bytes its file may not have flushed yet)."""

    def __init__(self, path, origin):
        self.path = path
        self.name = os.path.basename(path)
        self.origin = origin
        self.tail = b""
        self.read_to = None

    def keep(self, at, data):
        if self.read_to != at:
            self.tail = b""
        self.tail = (self.tail + data)[-RESUME_OVERLAP:]
        self.read_to = at + len(data)

    def before(self, first, size):
        if self.read_to == first and len(self.tail) >= size:
            return self.tail[len(self.tail) - size:]
        return part_of(self.path, first - size, first - 1) if size > 0 else b""


class Served:
    """An answer as the downloader reads it: from where it asked on (the
    bytes before, asked to compare, read already), at most limit bytes, its
    headers as they would stand for what it asked; each byte read kept in
    the transfer's tail."""

    def __init__(self, response, transfer, at, headers=None, status=None, limit=None):
        self._response = response
        self._transfer = transfer
        self._at = at
        self._limit = limit
        self.headers = self.msg = headers if headers is not None else response.headers
        self.status = self.code = status if status is not None else response.getcode()

    def info(self):
        return self.headers

    def getcode(self):
        return self.status

    def geturl(self):
        return self._response.geturl()

    @property
    def url(self):
        return self._response.geturl()

    def read(self, size=-1):
        if self._limit is not None:
            if self._limit <= 0:
                return b""
            size = self._limit if size is None or size < 0 else min(size, self._limit)
        data = self._response.read(size) if size is not None and size >= 0 else self._response.read()
        if self._limit is not None:
            self._limit -= len(data)
        self._transfer.keep(self._at, data)
        self._at += len(data)
        return data

    def close(self):
        self._response.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def __getattr__(self, name):
        return getattr(self._response, name)


def asked_range(request):
    span = re.match(r"bytes=(\d+)-(\d*)$", (request.get_header("Range") or "").strip())
    if not span:
        return None, None
    return int(span.group(1)), (int(span.group(2)) if span.group(2) else None)


def with_headers(headers, changes):
    import http.client
    out = http.client.HTTPMessage()
    for name, value in headers.items():
        if name.lower() not in {n.lower() for n in changes}:
            out[name] = value
    for name, value in changes.items():
        out[name] = value
    return out


def quoted(value):
    from urllib.parse import quote
    return quote(value, safe="") if isinstance(value, str) and value else "-"


def told_origin(transfer, told):
    """Noted with the part before a byte of it is written: Tarnwick keeps
    it with the stream's marks, and says when it has."""
    transfer.origin = origin_of(told)
    fact("o", told["length"] if told["length"] is not None else "NA", quoted(told["etag"]),
         quoted(told["lastModified"]), quoted(told["type"]), transfer.name)
    wait_for_go_on()


def resumed(opened, ydl, request, transfer, first, last):
    """The answer to a resume of the transfer's part at first: asked from a
    stretch before it, which must be the bytes that came, of a file whose
    whole length and validators are the part's own."""
    if kept_length(transfer.origin) is None:
        raise NotContinued("untold")
    # Never from the first byte: a resume is not a fetch of the file anew.
    size = min(first - 1, RESUME_OVERLAP)
    # What this run read of it: the next piece of one transfer.
    ours = transfer.read_to == first
    kept = transfer.before(first, size)
    if kept is None:
        raise NotContinued("untold")
    request.add_header("Range", "bytes=%d-%s" % (first - size, "" if last is None else last))
    import urllib.error
    try:
        response = opened(ydl, request)
    except urllib.error.HTTPError as err:
        # A range the file does not reach is no answer of the file's.
        if err.code == 416:
            raise NotContinued("untold")
        raise
    told = told_by(response)
    verdict = against(transfer.origin, told)
    if verdict == "same":
        got = bytes_at(response, told, first - size, size)
        verdict = "untold" if got is None else "same" if got == kept else "differs"
    if verdict != "same":
        response.close()
        raise NotContinued(verdict)
    # Where bytes of an earlier run are gone on from: what a resume added
    # begins there.
    if not ours:
        fact("c", "same", first, transfer.name)
    length = told["length"]
    if first >= length:
        response.close()
        raise AlreadyWhole()
    end = told["end"] if told["status"] == 206 and told["end"] is not None else length - 1
    if last is not None:
        end = min(end, last)
    headers = with_headers(response.headers, {"Content-Range": "bytes %d-%d/%d" % (first, end, length),
                                              "Content-Length": str(end - first + 1)})
    return Served(response, transfer, first, headers, 206, end - first + 1)


# yt-dlp's extractor of the videos a page's HTML shows (its generic one
# hands each <video> to it): no file of their own names them.
PAGE_EXTRACTORS = {"HTML5MediaEmbed"}

# What Tarnwick kept of each stream in the temp folder the downloader runs
# in, by its name: its origin ("length", "etag", "lastModified", "type"),
# and whether it saw it come whole ("whole").
KEPT_ORIGINS = "TARNWICK_KEPT_ORIGINS"


def continue_only_the_same_file():
    """Every transfer of a stream's media by plain HTTP: its origin is told
    before its first byte is written, and a part of it is continued only
    from the same file, on each resume (a later run, a retry, the next
    piece of a transfer asked in pieces). One that is not is said ("c
    differs" or "c untold"), and what came stays as it was."""
    import json
    import threading
    try:
        from yt_dlp.YoutubeDL import YoutubeDL
        from yt_dlp.downloader.common import FileDownloader
        from yt_dlp.downloader.fragment import HttpQuietDownloader
        from yt_dlp.downloader.http import HttpFD
    except Exception:
        return
    try:
        origins = json.loads(os.environ.get(KEPT_ORIGINS) or "{}")
    except ValueError:
        origins = {}
    if not isinstance(origins, dict):
        origins = {}
    current = threading.local()
    download = FileDownloader.download
    real_download = HttpFD.real_download
    opened = YoutubeDL.urlopen

    def media_download(self, filename, info_dict, subtitle=False, *args, **kwargs):
        current.media = not subtitle
        try:
            return download(self, filename, info_dict, subtitle, *args, **kwargs)
        finally:
            current.media = False

    def as_it_is(self, filename, path, info_dict):
        size = os.path.getsize(path)
        self.report_file_already_downloaded(filename)
        self._hook_progress({"filename": filename, "status": "finished", "downloaded_bytes": size,
                             "total_bytes": size}, info_dict)
        return True

    def guarded_download(self, filename, info_dict, *args, **kwargs):
        headers = info_dict.get("http_headers") or {}
        own_range = any(isinstance(k, str) and k.lower() == "range" for k in headers)
        if (not getattr(current, "media", False) or isinstance(self, HttpQuietDownloader)
                or not isinstance(filename, str) or filename == "-"):
            return real_download(self, filename, info_dict, *args, **kwargs)
        path = self.temp_name(filename)
        kept = origins.get(os.path.basename(path))
        kept = kept if isinstance(kept, dict) else {}
        if kept.get("whole") is True and os.path.isfile(path) and os.path.getsize(path) > 0:
            # Tarnwick saw every byte of it come: nothing is added to it,
            # and the server is not asked.
            return as_it_is(self, filename, path, info_dict)
        # A part of a stream asked within the file: what it is was never kept.
        transfer = Transfer(path, None if own_range or kept_length(kept) is None else kept)
        current.transfer = transfer
        try:
            return real_download(self, filename, info_dict, *args, **kwargs)
        except NotContinued as refused:
            # A video taken from a page's HTML names no file of its own:
            # what changed is the page.
            where = "page" if info_dict.get("extractor_key") in PAGE_EXTRACTORS else "file"
            fact("c", refused.verdict, where, transfer.name)
            self.report_error("the part that came of %s is not continued: the site does not show it to be the "
                              "same file" % transfer.name)
            return False
        except AlreadyWhole:
            return as_it_is(self, filename, path, info_dict)
        finally:
            current.transfer = None
            if transfer.origin is not None:
                origins[transfer.name] = transfer.origin

    def guarded_urlopen(self, request, *args, **kwargs):
        transfer = getattr(current, "transfer", None)
        if transfer is None or args or kwargs or not hasattr(request, "get_header"):
            return opened(self, request, *args, **kwargs)
        first, last = asked_range(request)
        if first:
            return resumed(opened, self, request, transfer, first, last)
        # From the first byte: the file is written anew from what this
        # answer tells.
        response = opened(self, request)
        told = told_by(response)
        if told["start"] != 0:
            return response
        told_origin(transfer, told)
        return Served(response, transfer, 0)

    FileDownloader.download = media_download
    HttpFD.real_download = guarded_download
    YoutubeDL.urlopen = guarded_urlopen


# Tarnwick's check of the bytes kept of a page's row asks many files at
# once and must end in a while however many there are: each request waits
# this long for an answer, a few go at once, and what has not answered when
# the check's time is up cannot tell.
CHECK_SOCKET_TIMEOUT = 10.0
CHECK_AT_ONCE = 16
CHECK_SECONDS = 30.0
# A file's length is asked with one byte of it; a server that sends the
# whole file instead is read no further than this.
LENGTH_READ_AT_MOST = 4 * 1024


def check_request(ask, login):
    """A request of the file at the ask's address with the format's own
    headers, and the page's login for the page's own site: both to that
    host alone (a redirect takes neither); the cookies by the jar, each
    host its own."""
    import base64
    from urllib.parse import unquote
    from yt_dlp.utils import sanitized_Request
    url = ask.get("url") or ""
    request = sanitized_Request(url)
    for name, value in (ask.get("headers") or {}).items():
        if isinstance(value, str) and name.lower() not in ("cookie", "authorization", "range"):
            request.add_unredirected_header(name, value)
    if login is not None and of_the_site(url, login[0]):
        user, _, password = login[1].partition(":")
        pair = "%s:%s" % (unquote(user), unquote(password))
        request.add_unredirected_header("Authorization", "Basic " + base64.b64encode(pair.encode()).decode())
    request.add_header("Youtubedl-no-compression", "True")
    return request


def ask_length(ydl, ask, login):
    """The file's whole length, validators and type, with one byte of it:
    "told ..." or "untold"."""
    try:
        request = check_request(ask, login)
        request.add_header("Range", "bytes=0-0")
        response = ydl.urlopen(request)
    except Exception:
        return ["untold"]
    with response:
        told = told_by(response)
        try:
            read_exactly(response, LENGTH_READ_AT_MOST, keep=False)
        except Exception:
            return ["untold"]
    if told["start"] != 0 or told["length"] is None or told["status"] not in (200, 206):
        return ["untold"]
    return ["told", told["length"], quoted(told["etag"]), quoted(told["lastModified"]), quoted(told["type"])]


def ask_stretch(ydl, ask, login):
    """Whether the file holds the bytes kept in the row's file where they
    came from, of a file of the part's whole length and validators:
    "same", "differs" or "untold"."""
    first, last = int(ask.get("from", 0)), int(ask.get("to", -1))
    kept = part_of(ask.get("file", ""), first, last) if 0 <= first <= last else None
    if kept is None:
        return ["untold"]
    try:
        request = check_request(ask, login)
        request.add_header("Range", "bytes=%d-%d" % (first, last))
        response = ydl.urlopen(request)
    except Exception:
        return ["untold"]
    with response:
        told = told_by(response)
        verdict = against(ask.get("origin") or {}, told)
        if verdict == "same":
            try:
                got = bytes_at(response, told, first, last - first + 1)
            except Exception:
                got = None
            verdict = "untold" if got is None else "same" if got == kept else "differs"
    return [verdict]


def answer_kept_bytes(path, args, page):
    """Tarnwick's questions where a page's addresses cannot tell which of
    its entries is a row's video: each ask a file's length ("a <i> told
    <length> <etag> <last-modified> <type>", or "untold"), or whether it
    holds a stretch of a part kept ("a <i> same|differs|untold"). Asked a
    few at a time, each for a while; what has not answered when the time
    is up is untold. Nothing is written, the cookie file neither."""
    import json
    import threading
    import time
    from concurrent.futures import ThreadPoolExecutor, FIRST_COMPLETED, wait
    began = time.monotonic()
    try:
        from yt_dlp import YoutubeDL, parse_options
        with open(path, encoding="utf-8") as f:
            asked = json.load(f)
        ydl = YoutubeDL(parse_options(args).ydl_opts)
        ydl._socket_timeout = CHECK_SOCKET_TIMEOUT
    except (Exception, SystemExit):
        return
    login = site_login(page)
    asks = [a for a in asked.get("asks", []) if isinstance(a, dict)]
    lock = threading.Lock()

    def say(i, words):
        with lock:
            fact("a", i, *words)

    def answer(i, ask):
        return ask_length(ydl, ask, login) if ask.get("kind") == "length" else ask_stretch(ydl, ask, login)

    pool = ThreadPoolExecutor(max_workers=CHECK_AT_ONCE)
    pending = {pool.submit(answer, i, a): i for i, a in enumerate(asks)}
    while pending:
        left = CHECK_SECONDS - (time.monotonic() - began)
        if left <= 0:
            break
        done, _ = wait(list(pending), timeout=left, return_when=FIRST_COMPLETED)
        for future in done:
            i = pending.pop(future)
            try:
                say(i, future.result())
            except Exception:
                say(i, ["untold"])
    for i in sorted(pending.values()):
        say(i, ["untold"])
    sys.stdout.flush()
    # A server that never answers keeps its request's thread: the check
    # ends without it.
    os._exit(0)


def take_kept_whole():
    """The file Tarnwick names here (in the temp folder the downloader runs
    in) came whole, and a step in place has written it anew since: it is
    taken as downloaded, as an existing file is without "--no-part". Asked
    of the server, its new length would be taken for where to go on from."""
    name = os.environ.get("TARNWICK_KEPT_WHOLE", "")
    if not name or name != os.path.basename(name):
        return
    try:
        from yt_dlp.downloader.common import FileDownloader
    except Exception:
        return
    download = FileDownloader.download

    def kept(self, filename, info_dict, *args, **kwargs):
        path = filename if isinstance(filename, str) else ""
        if (path and os.path.abspath(path) == os.path.join(os.getcwd(), name)
                and os.path.isfile(path) and os.path.getsize(path) > 0):
            self.report_file_already_downloaded(path)
            self._hook_progress({"filename": path, "status": "finished",
                                 "total_bytes": os.path.getsize(path)}, info_dict)
            self._finish_multiline_status()
            return True, False
        return download(self, filename, info_dict, *args, **kwargs)

    FileDownloader.download = kept


# Facts for Tarnwick, when it asks for them (a download run): each on a
# line of its own that begins with the token Tarnwick drew for the run, so
# no text of a site (a title holds any character, line breaks too) can pass
# for one.
FACTS = os.environ.get("TARNWICK_FACTS", "")
# Tarnwick's word that it has taken what it needs of a stream that arrived.
GO_ON = signal.SIGUSR1
# The steps that put a file the site served into the media: Tarnwick reads
# that file first, and takes out one that does not read.
READ_FIRST = {"SubtitlesConvertor", "EmbedSubtitle", "EmbedThumbnail"}


def fact(*words):
    sys.stdout.flush()
    sys.stdout.write(" ".join([FACTS] + [str(w) for w in words]) + "\n")
    sys.stdout.flush()


def step_fact(*words):
    # On the error stream, where the downloader writes the steps' own
    # facts: it follows the beginning of its step there.
    sys.stderr.flush()
    sys.stderr.write(" ".join([FACTS] + [str(w) for w in words]) + ";\n")
    sys.stderr.flush()


def report_step_signals():
    """The tool of a step after the download (ffmpeg, ffprobe) that a signal
    ended: a kill or a crash ended the step, not what it read."""
    modules = []
    for name in ("yt_dlp.postprocessor.ffmpeg", "yt_dlp.postprocessor.embedthumbnail"):
        try:
            modules.append(importlib.import_module(name))
        except Exception:
            pass
    for module in modules:
        base = getattr(module, "Popen", None)
        if not isinstance(base, type) or getattr(base, "tarnwick_watched", False):
            continue

        class Watched(base):
            tarnwick_watched = True

            def wait(self, *args, **kwargs):
                code = super().wait(*args, **kwargs)
                if isinstance(code, int) and code < 0 and not getattr(self, "tarnwick_told", False):
                    self.tarnwick_told = True
                    step_fact("k", -code)
                return code

        module.Popen = Watched


def http_status(err):
    status = getattr(err, "status", None) or getattr(err, "code", None)
    return status if isinstance(status, int) else None


def report_refusals():
    """A transfer of the media that the server refused with a status (a
    signed address that expired answers 403, one the site took back 404 or
    410): Tarnwick may then look at the page afresh."""
    try:
        from yt_dlp.downloader.common import FileDownloader
    except Exception:
        return
    download = FileDownloader.download

    def refused(self, filename, info_dict, subtitle=False, *args, **kwargs):
        try:
            return download(self, filename, info_dict, subtitle, *args, **kwargs)
        except Exception as err:
            status = http_status(err)
            if not subtitle and status is not None:
                fact("r", status)
            raise

    FileDownloader.download = refused


def report_page_status():
    """A page it could not load, with the status the site answered (0 for
    none): Tarnwick loads a page again that the site asks to be asked for
    later, as a transfer is."""
    try:
        from yt_dlp.YoutubeDL import YoutubeDL
    except Exception:
        return
    urlopen = YoutubeDL.urlopen

    def opened(self, *args, **kwargs):
        try:
            return urlopen(self, *args, **kwargs)
        except Exception as err:
            status = http_status(err)
            if status is not None:
                step_fact("h", status)
            elif isinstance(err, OSError):
                step_fact("h", 0)
            raise

    YoutubeDL.urlopen = opened


# A subtitle is a small file the video does without: a site that keeps
# cutting it or never answers must not hold the row for minutes, as the
# run's endless retries of the media would.
SUBTITLE_RETRIES = 2
SUBTITLE_SOCKET_TIMEOUT = 10.0


def remove_quietly(path):
    try:
        os.remove(path)
    except OSError:
        pass


def bounded_subtitle_transfers(failed):
    """Each subtitle's transfer, tried a few times and not for long; the
    file of one that did not end well (yt-dlp keeps a cut one, and only
    tells so by the transfer's result) is removed and its name put in
    failed."""
    from yt_dlp.YoutubeDL import YoutubeDL
    dl = getattr(YoutubeDL, "dl", None)
    if dl is None:
        return

    def fetched(self, name, info, subtitle=False, *args, **kwargs):
        if not subtitle:
            return dl(self, name, info, subtitle, *args, **kwargs)
        params = self.params
        timeout = getattr(self, "_socket_timeout", None)
        bounded = dict(params)
        for key in ("retries", "fragment_retries"):
            bounded[key] = min(params.get(key) or 0, SUBTITLE_RETRIES)
        self.params = bounded
        if isinstance(timeout, (int, float)):
            self._socket_timeout = min(timeout, SUBTITLE_SOCKET_TIMEOUT)
        ended_well = False
        try:
            result = dl(self, name, info, subtitle, *args, **kwargs)
            ended_well = bool(result[0] if isinstance(result, tuple) else result)
            return result
        finally:
            self.params = params
            if timeout is not None:
                self._socket_timeout = timeout
            if not ended_well and isinstance(name, str):
                remove_quietly(name)
                failed.add(os.path.abspath(name))

    YoutubeDL.dl = fetched


def report_site_files_missing():
    """A subtitle language ("n subtitle <language>", percent-encoded: the
    site names it) or the cover ("n thumbnail") the site lists but did not
    send whole: the video goes on without it, and its failure is not the
    run's."""
    try:
        from urllib.parse import quote
        from yt_dlp.YoutubeDL import YoutubeDL
    except Exception:
        return
    write_subtitles = getattr(YoutubeDL, "_write_subtitles", None)
    write_thumbnails = getattr(YoutubeDL, "_write_thumbnails", None)
    failed = set()
    bounded_subtitle_transfers(failed)

    def subtitles(self, info_dict, *args, **kwargs):
        before = getattr(self, "_download_retcode", 0)
        failed.clear()
        files = write_subtitles(self, info_dict, *args, **kwargs)
        if files is None:
            return files    # a file could not be written: the run's own error
        missing = []
        for lang, sub in (info_dict.get("requested_subtitles") or {}).items():
            path = sub.get("filepath") or ""
            if path and os.path.abspath(path) in failed:
                sub.pop("filepath", None)
                path = ""
            if not os.path.isfile(path):
                missing.append(lang)
        for lang in missing:
            fact("n", "subtitle", quote(str(lang), safe=""))
        if missing:
            self._download_retcode = before
            files = [f for f in files if os.path.abspath(f[0]) not in failed]
        return files

    def thumbnails(self, label, info_dict, *args, **kwargs):
        asked = self.params.get("writethumbnail") or self.params.get("write_all_thumbnails")
        listed = bool(info_dict.get("thumbnails"))
        files = write_thumbnails(self, label, info_dict, *args, **kwargs)
        if label == "video" and asked and listed and files is not None and not files:
            fact("n", "thumbnail")
        return files

    if write_subtitles:
        YoutubeDL._write_subtitles = subtitles
    if write_thumbnails:
        YoutubeDL._write_thumbnails = thumbnails


def on_a_copy(base):
    """A mutagen file class that reads and writes a copy beside the file,
    which takes the file's place in one step once it is whole and on the
    disk: mutagen rewrites a file in place, and a kill in the middle would
    leave the media damaged."""
    try:
        from yt_dlp.utils import prepend_extension
    except Exception:
        return base

    class OnACopy(base):
        tarnwick_on_a_copy = True

        def __init__(self, filename, *args, **kwargs):
            self.tarnwick_file = filename
            self.tarnwick_copy = prepend_extension(filename, "temp")
            try:
                shutil.copyfile(filename, self.tarnwick_copy)
                super().__init__(self.tarnwick_copy, *args, **kwargs)
            except BaseException:
                remove_quietly(self.tarnwick_copy)
                raise

        def save(self, *args, **kwargs):
            try:
                super().save(*args, **kwargs)
                with open(self.tarnwick_copy, "rb+") as written:
                    os.fsync(written.fileno())
                os.replace(self.tarnwick_copy, self.tarnwick_file)
            except BaseException:
                remove_quietly(self.tarnwick_copy)
                raise

    OnACopy.__name__ = base.__name__
    return OnACopy


def embed_on_a_copy():
    # The cover step hands an MP4 (and an Ogg or FLAC file) to mutagen;
    # yt-dlp's other ways, and its other steps, write a new file and rename
    # it over the old one.
    try:
        module = importlib.import_module("yt_dlp.postprocessor.embedthumbnail")
    except Exception:
        return
    for name in ("MP4", "OggOpus", "OggVorbis", "FLAC"):
        base = getattr(module, name, None)
        if isinstance(base, type) and not getattr(base, "tarnwick_on_a_copy", False):
            setattr(module, name, on_a_copy(base))


def wait_for_go_on():
    # Blocked since the start, so a word sent early waits here; the wait
    # ends with Tarnwick too (it ends this group, or this process is left).
    parent = os.getppid()
    while signal.sigtimedwait({GO_ON}, 1.0) is None:
        if os.getppid() != parent:
            end_group()


def report_page_gone():
    """The page the run was given (not one that it leads to) that the site
    answers 404 or 410 for, with that status; or one that holds no video,
    with 0: no later run finds the video there."""
    try:
        from yt_dlp.extractor.common import InfoExtractor
        from yt_dlp.utils import ExtractorError, UnsupportedError
    except Exception:
        return
    extract = InfoExtractor.extract
    depth = [0]

    def watched(self, url):
        depth[0] += 1
        try:
            return extract(self, url)
        except UnsupportedError:
            if depth[0] == 1:
                fact("x", 0)
            raise
        except ExtractorError as e:
            cause = getattr(e, "cause", None)
            status = getattr(cause, "status", None) or getattr(cause, "code", None)
            if depth[0] == 1 and status in (404, 410):
                fact("x", status)
            raise
        finally:
            depth[0] -= 1

    InfoExtractor.extract = watched


def report_facts():
    """A fragment given up, with the status the server answered for it (0
    for none), and a stop after each stream that arrived whole, until
    Tarnwick has read it: the step after it (a merge) then removes it; one
    before each step that puts a file of the site's into the media; and
    each such file that did not come."""
    signal.pthread_sigmask(signal.SIG_BLOCK, {GO_ON})
    try:
        from yt_dlp.downloader.common import FileDownloader
        from yt_dlp.YoutubeDL import YoutubeDL
    except Exception:
        return
    report_retry = FileDownloader.report_retry

    def retry(self, err, count, retries, *args, **kwargs):
        frag = args[0] if args else kwargs.get("frag_index")
        # A fragment's own transfer (its server errors are retried there)
        # does not know its index.
        of_fragment = isinstance(frag, int) or type(self).__name__ == "HttpQuietDownloader"
        if of_fragment and isinstance(count, int) and isinstance(retries, (int, float)) and count > retries:
            status = getattr(err, "status", None) or getattr(err, "code", None)
            fact("g", frag if isinstance(frag, int) else 0, status if isinstance(status, int) else 0)
        return report_retry(self, err, count, retries, *args, **kwargs)

    FileDownloader.report_retry = retry
    init = YoutubeDL.__init__

    def arrived(status):
        if status.get("status") == "finished":
            fact("w")
            wait_for_go_on()

    def stepping(status):
        step = status.get("postprocessor")
        if status.get("status") == "started" and step in READ_FIRST:
            fact("w", step)
            wait_for_go_on()

    def start(self, *args, **kwargs):
        init(self, *args, **kwargs)
        self.add_progress_hook(arrived)
        if hasattr(self, "add_postprocessor_hook"):
            self.add_postprocessor_hook(stepping)

    YoutubeDL.__init__ = start
    report_step_signals()
    report_refusals()
    report_site_files_missing()


def main():
    end_with_parent()
    use_pack()
    page = the_page()
    args = known_options(sys.argv[1:])
    sys.argv = [sys.argv[0]] + args
    import yt_dlp
    trust_the_certificates_the_environment_names()
    keep_secrets_to_their_sites(page)
    if FACTS and os.environ.get("TARNWICK_KEPT_BYTES"):
        answer_kept_bytes(os.environ["TARNWICK_KEPT_BYTES"], args, page)
        return
    keep_ffmpeg_to_the_proxy(args)
    keep_to_the_entry_given(args)
    log_in_to_the_entry_given(args, page)
    keep_secrets_out_of_the_file(page)
    keep_secrets_off_tool_lines()
    keep_the_cookie_file_whole()
    take_kept_whole()
    embed_on_a_copy()
    if FACTS and "-J" in args:
        report_page_status()
    elif FACTS:
        report_facts()
        report_page_gone()
        continue_only_the_same_file()
    yt_dlp.main()


if __name__ == "__main__":
    main()
