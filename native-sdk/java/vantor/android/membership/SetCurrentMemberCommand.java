package vantor.android.membership;

import vantor.bridge.membership.ChangeCurrentMemberCallbackProxy.UnityProxy;

/** Makes a member the current member. */
public final class SetCurrentMemberCommand extends MembershipCommand<SetCurrentMemberCommand, UnityProxy> {
    private final Member member;

    public SetCurrentMemberCommand(Member member) {
        super(UnityProxy.class);
        this.member = member;
    }

    public Member getMember() { return member; }

    @Override
    public void execute() {
        run(o -> {
            String m = json(service().setCurrent(member));
            return (p, t, i, c, e) -> p.onChangeCurrentMember(t, i, m, c, e);
        }, (p, t, i, c, e) -> p.onChangeCurrentMember(t, i, NONE, c, e));
    }
}
