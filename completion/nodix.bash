# bash completion for nodix                                -*- shell-script -*-
# Every option string of "nodix --help" must be in _nodix_options:
# tests/option_docs_test.cpp checks it.

_nodix_options='-h --help --version
  -C --convert= -V --verify= -I --info= -S --svg= -H --html= -G --gltf= -U --upload= -D --download=
  -L --generate-credits= -o --output-dir= -j --jobs= -f --force
  --no-print-summary --no-fix-nodes --no-fix-camp-dirs --no-optimize-paths
  --enable-log --save-json --save-svg --save-html --save-gltf --json -q --quiet
  --download-host= --upload-host= --timeout='

# The commands in the order nodix picks the one that runs when several are
# given; names without an option of their own go to that command.
_nodix_commands='V I S H G L C D U'

# Offers the names that the option $1 takes; "" is a name without any command,
# which nodix converts.
_nodix_complete_argument()
{
    case $1 in
        -V | --verify | -I | --info | -U | --upload | -S | --svg | -H | --html | -G | --gltf)
            _filedir graph
            ;;
        -C | --convert | '')
            _filedir '@(pwf|graph)'
            ;;
        -L | --generate-credits | -o | --output-dir)
            _filedir -d
            ;;
        # -D names a graph of the database, not a local file; the others take
        # a number or a host.
    esac
}

# The short form of an option word that takes an argument, or nothing.
_nodix_argument_option()
{
    case $1 in
        -C | --convert) echo -C ;;
        -V | --verify) echo -V ;;
        -I | --info) echo -I ;;
        -S | --svg) echo -S ;;
        -H | --html) echo -H ;;
        -G | --gltf) echo -G ;;
        -U | --upload) echo -U ;;
        -D | --download) echo -D ;;
        -L | --generate-credits) echo -L ;;
        -o | --output-dir) echo -o ;;
        -j | --jobs) echo -j ;;
        --download-host | --upload-host | --timeout) echo "$1" ;;
    esac
}

_nodix()
{
    local cur prev words cword split
    _init_completion -s || return

    if [[ -n $(_nodix_argument_option "$prev") ]]; then
        _nodix_complete_argument "$prev"
        return
    fi
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$_nodix_options" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi

    # Which commands are on the line, skipping the arguments of options.
    local i word option given=' '
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        [[ $word == -- ]] && break
        option=$(_nodix_argument_option "${word%%=*}")
        [[ -z $option ]] && continue
        given+="${option#-} "
        [[ $word != *=* ]] && ((i++))
    done
    local command
    for command in $_nodix_commands; do
        if [[ $given == *" $command "* ]]; then
            _nodix_complete_argument "-$command"
            return
        fi
    done
    _nodix_complete_argument ''
} &&
    complete -F _nodix nodix

# ex: filetype=sh
