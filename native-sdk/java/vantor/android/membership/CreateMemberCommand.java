package vantor.android.membership;

import vantor.bridge.membership.CreateMemberCallbackProxy.UnityProxy;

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
        require(identity != null, "CreateMemberCommand needs an identity");
        if (profile == null) throw new EmptyProfileException("CreateMemberCommand needs a profile");
        if (profile.problem() != null) throw profile.problem();
    }

    @Override
    public void execute() {
        run(o -> {
            String member = json(service().create(identity, profile));
            return (p, t, i, c, e) -> p.onCreateMember(t, i, member, c, e);
        }, (p, t, i, c, e) -> p.onCreateMember(t, i, NONE, c, e));
    }
}
