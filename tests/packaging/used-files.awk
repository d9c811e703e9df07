# Reads strace -f output (open, openat, execve, mmap) and prints each file the
# traced programs used: a shared library only when it was mapped as code
# (Qt opens every plugin of a folder to read its metadata, and loads one),
# any other file when it was opened.
# strace writes bytes beyond ASCII (an umlaut in a folder's name) as octal
# escapes; the file's name is given back as it is on the disk. Run with
# LC_ALL=C, so that %c writes one byte.
function unescape(s,    out, i, c) {
    out = ""
    for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (c == "\\" && substr(s, i + 1, 3) ~ /^[0-7][0-7][0-7]$/) {
            out = out sprintf("%c", substr(s, i + 1, 1) * 64 + substr(s, i + 2, 1) * 8 + substr(s, i + 3, 1))
            i += 3
        } else if (c == "\\") {
            out = out substr(s, i + 1, 1)
            i++
        } else
            out = out c
    }
    return out
}
function quoted(line) {
    match(line, /"([^"\\]|\\.)+"/)
    return unescape(substr(line, RSTART + 1, RLENGTH - 2))
}
function remember(pid, path, rest,    fd) {
    if (match(rest, /= [0-9]+$/)) {
        fd = substr(rest, RSTART + 2)
        opened[pid " " fd] = path
    }
    if (path !~ /\.so(\.[0-9]+)*$/)
        print path
}
{
    pid = $1
}
/(openat\(AT_FDCWD, |open\()"/ {
    path = quoted($0)
    if ($0 ~ /<unfinished \.\.\.>$/)
        pending[pid] = path
    else
        remember(pid, path, $0)
    next
}
/<\.\.\. (openat|open) resumed>/ {
    if (pid in pending) {
        remember(pid, pending[pid], $0)
        delete pending[pid]
    }
    next
}
/execve\("/ {
    print quoted($0)
    next
}
/mmap\(.*PROT_EXEC/ {
    # mmap(addr, length, prot, flags, fd, offset)
    split($0, args, ", ")
    key = pid " " args[5]
    if (key in opened)
        print opened[key]
}
