package vantor.android.membership;

import vantor.bridge.membership.ChangeCurrentMemberCallbackProxy.UnityProxy;

/** Clears the current member; the callback's member is null. */
public final class UnsetCurrentMemberCommand extends MembershipCommand<UnsetCurrentMemberCommand, UnityProxy> {
    public UnsetCurrentMemberCommand() {
        super(UnityProxy.class);
    }

    @Override
    public void execute() {
        run(o -> {
            service().unsetCurrent();
            return (p, t, i, c, e) -> p.onChangeCurrentMember(t, i, NONE, c, e);
        }, (p, t, i, c, e) -> p.onChangeCurrentMember(t, i, NONE, c, e));
    }
}
