package vantor.android.membership;

import vantor.emulator.Command;
import vantor.emulator.MemberService;

/**
 * A command of the member service: valid when its result has a callback to go to and its
 * arguments pass {@link #checkArguments}; run on the service thread, answered through the proxy
 * interface {@code P}.
 */
abstract class MembershipCommand<T extends MembershipCommand<T, P>, P> extends Command<T> {
    private final Class<P> proxyType;

    MembershipCommand(Class<P> proxyType) {
        this.proxyType = proxyType;
    }

    /** Throws the reason the command's arguments cannot run. */
    void checkArguments() {}

    @Override
    public final void validate() {
        MemberService.requireCallback(this, proxyType);
        checkArguments();
    }

    /** Does {@code work} on the service thread and makes its call; a failure makes {@code failed}. */
    final void run(MemberService.Work<P> work, MemberService.Call<P> failed) {
        MemberService.execute(this, proxyType, work, failed);
    }
}
