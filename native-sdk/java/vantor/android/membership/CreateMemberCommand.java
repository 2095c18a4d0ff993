package vantor.android.membership;

import vantor.bridge.membership.CreateMemberCallbackProxy.UnityProxy;
import vantor.emulator.MemberService;

/** Creates a member for an identity that no member has, with a profile. */
public final class CreateMemberCommand extends MembershipCommand<CreateMemberCommand, UnityProxy> {
    private final Identity identity;
    private final MemberProfile profile;

    public CreateMemberCommand(Identity identity, MemberProfile profile) {
        super(UnityProxy.class);
        this.identity = identity;
        this.profile = profile;
    }

    public Identity getIdentity() { return identity; }
    public MemberProfile getProfile() { return profile; }

    @Override
    void checkArguments() {
        MemberService.require(identity != null, "CreateMemberCommand needs an identity");
        if (profile == null) throw new EmptyProfileException("CreateMemberCommand needs a profile");
        if (profile.problem() != null) throw profile.problem();
    }

    @Override
    public void execute() {
        run(o -> {
            String member = MemberService.json(MemberService.get().create(identity, profile));
            return (p, t, i, c, e) -> p.onCreateMember(t, i, member, c, e);
        }, (p, t, i, c, e) -> p.onCreateMember(t, i, MemberService.NONE, c, e));
    }
}
