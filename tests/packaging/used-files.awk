# Reads strace -f output (open, openat, execve, mmap) and prints each file the
# traced programs used: a shared library only when it was mapped as code
# (Qt opens every plugin of a folder to read its metadata, and loads one),
# any other file when it was opened.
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
    match($0, /"[^"]+"/)
    path = substr($0, RSTART + 1, RLENGTH - 2)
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
    match($0, /"[^"]+"/)
    print substr($0, RSTART + 1, RLENGTH - 2)
    next
}
/mmap\(.*PROT_EXEC/ {
    # mmap(addr, length, prot, flags, fd, offset)
    split($0, args, ", ")
    key = pid " " args[5]
    if (key in opened)
        print opened[key]
}
