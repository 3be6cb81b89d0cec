# The one way the tests and the benchmarks run something as an ordinary user;
# sourced, not run. Root passes every permission check, so what root runs
# would prove nothing about what a user is refused: run by root, the tests
# run it as nobody; anyone else runs it as themselves.
#
#   "${as_user[@]}" COMMAND...   runs COMMAND as that user (nothing to add
#                                for anyone but root)
#   $user_name, $user_group      whom it runs as
#   hand_to_user PATH...         gives what the test made to that user

if [[ $(id -u) -eq 0 ]]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    user_name=nobody
    user_group=nogroup
else
    as_user=()
    user_name=$(id -un)
    user_group=$(id -gn)
fi

hand_to_user() { # PATH...
    [[ ${#as_user[@]} -eq 0 ]] || chown -R "$user_name:$user_group" "$@"
}
