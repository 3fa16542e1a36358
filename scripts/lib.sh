# Shared steps of the README commands. Source it; do not run it.
set -euo pipefail

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
FB_SYSTEM=/usr/lib/x86_64-linux-gnu/firebird/3.0
FB_PASSWORD=qorvendil

say() { printf '%s\n' "$*" >&2; }

# Debian packages the build, the program, the tests and the demo need.
PACKAGES=(cmake g++ make qt6-base-dev firebird3.0-server firebird3.0-utils
          firebird-dev xvfb xauth x11-utils locales fonts-dejavu-core clang-format
          qt6-translations-l10n xdotool)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        say "Instalando: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
    # Brazilian number and date formats for the program (written under /usr/lib/locale).
    if ! has_pt_br; then
        local log status=0
        log=$(localedef -i pt_BR -f UTF-8 pt_BR.UTF-8 2>&1) || status=$?
        # localedef also exits non-zero on mere warnings: the locale list decides.
        if ! has_pt_br; then
            say "Não foi possível gerar o locale pt_BR.UTF-8 (localedef terminou com o código $status):"
            say "$log"
            say "O programa e os testes precisam dele para os números e datas do Brasil."
            return 1
        fi
    fi
}

has_pt_br() { locale -a 2>/dev/null | grep -qi '^pt_BR.utf-\?8$'; }

# The build folder of both README commands: scripts/run builds there only
# what it installs, scripts/test everything, so running both builds each
# file once. A warning fails the build, as anywhere the tests run.
BUILD=$TOP/build
BUILD_OPTIONS=(-DTVX_WERROR=ON)

# build <dir> <build type> [target...]: configures the folder with the
# options in BUILD_OPTIONS (cmake keeps what did not change) and builds the
# targets, all by default. The warnings of the build are shown.
build() {
    local dir=$1 type=$2
    shift 2
    local targets=() log
    local t
    for t in "$@"; do targets+=(--target "$t"); done
    if ! log=$(cmake -S "$TOP" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "${BUILD_OPTIONS[@]}" 2>&1); then
        printf '%s\n' "$log" >&2
        return 1
    fi
    if ! log=$(cmake --build "$dir" -j"$(nproc)" "${targets[@]}" 2>&1); then
        printf '%s\n' "$log" >&2
        return 1
    fi
    grep -E 'warning:' <<<"$log" >&2 || true
}

# ---- a private Firebird server: own root folder, own port on 127.0.0.1 ----

# fb_setup <root> <port>: the root folder with its configuration and a
# security database whose SYSDBA has the system's password.
fb_setup() {
    local root port=$2
    root=$(realpath -m "$1")
    mkdir -p "$root"
    for f in plugins lib UDF firebird.msg plugins.conf fbtrace.conf; do
        [[ -e "$root/$f" ]] || ln -s "$FB_SYSTEM/$f" "$root/$f"
    done
    # A symlinked intl folder fails with "CHARACTER SET WIN1252 is not installed".
    [[ -d "$root/intl" ]] || cp -rL "$FB_SYSTEM/intl" "$root/intl"
    cat > "$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
ServerMode = Super
CONF
    [[ -f "$root/databases.conf" ]] || printf 'security.db = %s/security3.fdb\n' "$root" > "$root/databases.conf"
    if [[ ! -f "$root/security3.fdb" ]]; then
        cp /var/lib/firebird/3.0/system/security3.fdb "$root/security3.fdb"
        echo "create or alter user SYSDBA password '$FB_PASSWORD' using plugin Srp; commit;" |
            FIREBIRD=$root isql-fb -q -user SYSDBA "$root/security3.fdb" >/dev/null
    fi
}

# fb_alias <root> <alias> <file>: maps a path the program asks for to a file.
fb_alias() {
    local root=$1 alias=$2 file=$3
    grep -vF "$alias =" "$root/databases.conf" > "$root/databases.conf.new" || true
    printf '%s = %s\n' "$alias" "$file" >> "$root/databases.conf.new"
    mv "$root/databases.conf.new" "$root/databases.conf"
}

fb_port() { sed -n 's/^RemoteServicePort = //p' "$1/firebird.conf"; }

fb_running() {
    local root=$1
    [[ -f "$root/server.pid" ]] && kill -0 "$(cat "$root/server.pid")" 2>/dev/null
}

# fb_start <root>: starts the server unless it already runs; waits for its port.
fb_start() {
    local root port
    root=$(realpath -m "$1")
    port=$(fb_port "$root")
    if fb_running "$root"; then
        return 0
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        say "A porta $port de 127.0.0.1 já está em uso por outro programa; o servidor de $root não pode usá-la."
        return 1
    fi
    FIREBIRD=$root FIREBIRD_LOCK=$root/lock setsid /usr/sbin/firebird > "$root/server.log" 2>&1 < /dev/null &
    echo $! > "$root/server.pid"
    for _ in $(seq 1 100); do
        if ! fb_running "$root"; then
            break
        fi
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    say "O servidor Firebird de $root não abriu a porta $port."
    return 1
}

fb_stop() {
    local root=$1
    if fb_running "$root"; then
        local pid
        pid=$(cat "$root/server.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$root/server.pid"
}
